// Catalogue search commands and the result list.
#include "app/TFormVorlat.h"

namespace vorlat {

void TFormVorlat::ButtonLGClick() {}

void TFormVorlat::ButtonTestFilesYesClick() {}

void TFormVorlat::ButtonTestFilesNoClick() {}

void TFormVorlat::ButtonPoiskInFindClick() {}

void TFormVorlat::ListBoxFindClick() {}

void TFormVorlat::ListBoxFDelFromListClick() {}

}  // namespace vorlat
