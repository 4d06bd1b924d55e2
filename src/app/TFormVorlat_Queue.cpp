// Commands of the queue tab: proxies spread over a download queue, counts, good proxies.
#include "app/TFormVorlat.h"

namespace vorlat {

void TFormVorlat::ButtonProxiInClick() {}

void TFormVorlat::ButtonProxyAllClick() {}

void TFormVorlat::ButtonDownloadsAllClick() {}

void TFormVorlat::ButtonStatPZClick() {}

void TFormVorlat::ButtonUniqueProxyClick() {}

void TFormVorlat::ButtonGoodProxyClick() {}

}  // namespace vorlat
