// The proxy test: every address of the proxy list fetched through, the working ones kept.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/LongOperationFrame.h"
#include "app/QtText.h"
#include "app/TFormVorlat.h"
#include "proxytest/ProxyTestRun.h"

namespace vorlat {

void TFormVorlat::ButtonFindGoodProxyClick() {
    LongOperationFrame frame(*this, {ButtonFindGoodProxy});
    ProxyTestRunSetup setup;
    setup.test.pages = ProxyTestPageSettings;
    setup.test.exeFolder = ExeFolder();
    setup.test.timeouts = ProxyFetchTimeouts;
    setup.atOnce = SpinEditAtOnce->value();
    // The boxes and fields may change while the run pumps messages; each address reads them.
    setup.readChoice = [this] {
        TestChoice choice;
        choice.google = CBoxTestGoogle->isChecked();
        choice.yandex = CBoxTestYandex->isChecked();
        choice.maker = CBoxTestMySite->isChecked();
        choice.userPage = CBoxTestURL->isChecked();
        choice.testUrl = FromQt(EditTestURL->text());
        choice.keyUrl = FromQt(EditKeyURL->text());
        return choice;
    };
    RunProxyTest(FromQt(EditFileNameProxy->text()), setup, MemoLogInPrLog(), StopRequested);
}

}  // namespace vorlat
