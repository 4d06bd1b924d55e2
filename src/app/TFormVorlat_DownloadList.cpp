// The download list command.
#include "app/TFormVorlat.h"

namespace vorlat {

void TFormVorlat::ButtonStartClick() {}

}  // namespace vorlat
