// Path pickers, root folders, fonts, colours and the mirror list.
#include "app/TFormVorlat.h"

namespace vorlat {

void TFormVorlat::ButtonGetDirTTHClick() {}

void TFormVorlat::ButtonGetNameFileZadanClick() {}

void TFormVorlat::ButtonGetDirCSVClick() {}

void TFormVorlat::ButtonGetFileNameWjrClick() {}

void TFormVorlat::ButtonGetFileNameProxyClick() {}

void TFormVorlat::ButtonClearRootLGClick() {}

void TFormVorlat::ButtonDelRootLGClick() {}

void TFormVorlat::ButtonAddRootLGClick() {}

void TFormVorlat::ButtonGetHashIndexClick() {}

void TFormVorlat::ListBoxFSFontClick() {}

void TFormVorlat::ListBoxFSBackgroundClick() {}

void TFormVorlat::ButtonFontMemoFulNClick() {}

void TFormVorlat::ButtonColorMemoFulNClick() {}

void TFormVorlat::ButtonGetMirrorLGClick() {}

void TFormVorlat::ButtonGetPathDCClick() {}

}  // namespace vorlat
