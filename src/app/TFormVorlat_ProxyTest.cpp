// The proxy test.
#include "app/TFormVorlat.h"

namespace vorlat {

void TFormVorlat::ButtonFindGoodProxyClick() {}

}  // namespace vorlat
