// Share commands: share search, linking hits to the share, magnet links, opening and downloading
// files.
#include "app/TFormVorlat.h"

namespace vorlat {

void TFormVorlat::ButtonPRClick() {}

void TFormVorlat::ButtonLgToPRClick() {}

void TFormVorlat::ListBoxFindDblClick() {}

void TFormVorlat::ListBoxFDOpenDocClick() {}

void TFormVorlat::ListBoxFDLoadHttpClick() {}

void TFormVorlat::ListBoxFDLoadHttpAllClick() {}

void TFormVorlat::ListBoxFDLoadClick() {}

}  // namespace vorlat
