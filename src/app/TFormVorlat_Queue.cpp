// Commands of the queue tab: proxies spread over a download queue, counts, good proxies.
#include <QLineEdit>
#include <QPushButton>

#include "app/LongOperationFrame.h"
#include "app/QtText.h"
#include "app/TFormVorlat.h"
#include "queue/GoodProxies.h"
#include "queue/ProxyIntegration.h"
#include "queue/ProxyList.h"
#include "queue/QueueStatistics.h"

namespace vorlat {

// Runs the commands of the queue tab: each handler reads the file paths from the fields at the
// moment of the click and passes them, with the log of the tab, to one function that does the
// work. The two handlers with a LongOperationFrame keep it alive for the whole call.
void TFormVorlat::ButtonProxiInClick() {
    LongOperationFrame frame(*this, {ButtonProxiIn});
    IntegrateProxyList(FromQt(EditFileNameWjr->text()), FromQt(EditFileNameProxy->text()),
                       MemoLogInPrLog());
}

void TFormVorlat::ButtonProxyAllClick() {
    LogProxyCount(FromQt(EditFileNameProxy->text()), MemoLogInPrLog());
}

void TFormVorlat::ButtonDownloadsAllClick() {
    LogDownloadCount(FromQt(EditFileNameWjr->text()), MemoLogInPrLog());
}

void TFormVorlat::ButtonStatPZClick() {
    LogDownloadsPerProxy(FromQt(EditFileNameWjr->text()), FromQt(EditFileNameProxy->text()),
                         MemoLogInPrLog());
}

// The proxy list comes first here and the queue second, the reverse of IntegrateProxyList and
// LogDownloadsPerProxy.
void TFormVorlat::ButtonUniqueProxyClick() {
    UniqueProxyFile(FromQt(EditFileNameProxy->text()), FromQt(EditFileNameWjr->text()),
                    MemoLogInPrLog());
}

void TFormVorlat::ButtonGoodProxyClick() {
    LongOperationFrame frame(*this, {ButtonGoodProxy});
    FindGoodProxiesInQueue(FromQt(EditFileNameWjr->text()), ExeFolder(), MemoLogInPrLog());
}

}  // namespace vorlat
