/*
 * Clicks through a proxy test run in a real window and compares the log, counter, buttons and
 * written files with what the local servers should cause. Each test writes an address list, ticks
 * the pages to fetch and clicks the run button, which returns only when the run is over. Two
 * folders are involved: the list and the working-proxy files are in data_, while the fetched pages
 * and the settings file are in the fixture's folder.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "GuiTestHelpers.h"
#include "LoopbackHttp.h"
#include "WindowFixture.h"
#include "app/LogView.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "settings/Settings.h"

using namespace vorlat;
using vorlat::test::Control;
using vorlat::test::EnabledRecorder;
using vorlat::test::LoopbackProxy;
using vorlat::test::OriginServer;
using vorlat::test::ProxyBehaviour;
using vorlat::test::TempFolder;
using vorlat::test::U;
using vorlat::test::WindowFixture;

// The proxy test from the window, against an origin and proxies on 127.0.0.1. The test's own
// rules are covered in the core; here, the wiring: the controls read, the log, the counter,
// the files, Stop during a fetch, and the error box.
class ProxyTestGuiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workingProxiesAreLoggedCountedAndWritten();
    void stopDuringAStalledFetchEndsTheRun();
    void unwritablePageFileShowsTheErrorBox();
    void atOnceStartsAtOneAndIsNotStored();

private:
    void WriteList(const std::vector<std::string>& addresses);
    QStringList MemoLines() const;

    std::unique_ptr<OriginServer> origin_;
    std::unique_ptr<WindowFixture> fixture_;
    std::unique_ptr<TempFolder> data_;
    TFormVorlat* window_ = nullptr;
};

void ProxyTestGuiTest::init() {
    // Only /g and /y have a page here. The /m address set below has none, and no test ticks a box
    // for it.
    origin_ = std::make_unique<OriginServer>(
        std::map<std::string, std::string>{{"/g", "<html>g</html>"}, {"/y", "<html>y</html>"}});
    fixture_ = std::make_unique<WindowFixture>();
    data_ = std::make_unique<TempFolder>();
    window_ = &fixture_->Open();
    window_->ProxyTestPageSettings.GoogleTestPage = origin_->Url("/g");
    window_->ProxyTestPageSettings.YandexTestPage = origin_->Url("/y");
    window_->ProxyTestPageSettings.MakerTestPage = origin_->Url("/m");
    window_->ProxyFetchTimeouts = FetchTimeouts{2000, 1};
}

void ProxyTestGuiTest::cleanup() {
    // The window goes first, while the folder and the server it was pointed at still exist.
    fixture_.reset();
    data_.reset();
    origin_.reset();
}

void ProxyTestGuiTest::WriteList(const std::vector<std::string>& addresses) {
    // The result files are looked for beside this list, so each test finds them in data_ under
    // fixed names.
    data_->Write("proxy.txt", JoinLinesCrLf(addresses));
    Control<QLineEdit>(window_, "EditFileNameProxy")->setText(ToQt(data_->File("proxy.txt")));
}

QStringList ProxyTestGuiTest::MemoLines() const {
    return vorlat::test::MemoLines(*Control<LogView>(window_, "MemoLogInPr"));
}

void ProxyTestGuiTest::workingProxiesAreLoggedCountedAndWritten() {
    // The local proxies live until the end of the test function and so outlast the run started by
    // the click.
    LoopbackProxy good(ProxyBehaviour::Forward);
    const std::string dead = test::RefusingAddress();
    WriteList({good.Address(), dead});
    Control<QCheckBox>(window_, "CBoxTestGoogle")->setChecked(true);
    Control<QCheckBox>(window_, "CBoxTestYandex")->setChecked(true);
    auto* run = Control<QPushButton>(window_, "ButtonFindGoodProxy");
    // Has to be attached before the click, as the button is already enabled again when click()
    // returns. The expected states are one disable and one enable.
    EnabledRecorder recorder(*run);

    run->click();

    QVERIFY(fixture_->dialogs.errors.isEmpty());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(recorder.states, (QList<bool>{false, true}));
    const QString deadText = ToQt(dead);
    // The refusing address gives one Err line for each of the two ticked pages, then a single
    // failure line; the good one gets one line in all.
    QCOMPARE(
        MemoLines(),
        (QStringList{U("Всего записей (адр. прокси) 2"), U("Работает - ") + ToQt(good.Address()),
                     "127.0.0.1->Err.  " + deadText, "127.0.0.1->Err.  " + deadText,
                     U("   Ошибка - ") + deadText, U("Работающих прокси - 1")}));
    // The counter covers addresses tried, not working ones, so the failed address counts as well.
    QCOMPARE(Control<QLabel>(window_, "StatusPanel0")->text(), QString("2/2"));
    QCOMPARE(data_->Read("WorkingProxy.txt"), good.Address() + "\r\n");
    QCOMPARE(data_->Read("WorkingProxy.txt-save"), good.Address() + "\r\n");
    QCOMPARE(fixture_->Read("TestDF-g.html"), std::string("<html>g</html>"));
    QCOMPARE(fixture_->Read("TestDF-y.html"), std::string("<html>y</html>"));
}

// Stop is clicked while the first proxy holds the connection without answering: the click is
// handled during the fetch, the address is finished and logged, and no further one starts.
void ProxyTestGuiTest::stopDuringAStalledFetchEndsTheRun() {
    LoopbackProxy stalling(ProxyBehaviour::Stall);
    LoopbackProxy good(ProxyBehaviour::Forward);
    WriteList({stalling.Address(), good.Address()});
    Control<QCheckBox>(window_, "CBoxTestGoogle")->setChecked(true);
    // Armed before the run, because the run blocks this function. The click arrives only if events
    // are handled during the fetch, 300 ms in.
    QTimer::singleShot(300, Control<QPushButton>(window_, "ButtonStopFP"), &QPushButton::click);
    auto* run = Control<QPushButton>(window_, "ButtonFindGoodProxy");

    run->click();

    // Just one page is ticked, so the stalled address has one Err line. The first line still says
    // 2, the length of the list, although the second address is never tried.
    QCOMPARE(MemoLines(),
             (QStringList{
                 U("Всего записей (адр. прокси) 2"), "127.0.0.1->Err.  " + ToQt(stalling.Address()),
                 U("   Ошибка - ") + ToQt(stalling.Address()), U("Работающих прокси - 0")}));
    // Zero requests at the good proxy shows that the run really ended, rather than only leaving
    // the second address out of the log.
    QCOMPARE(good.Requests(), 0);
    QCOMPARE(data_->Read("WorkingProxy.txt"), std::string());
    QVERIFY(run->isEnabled());
}

void ProxyTestGuiTest::unwritablePageFileShowsTheErrorBox() {
    LoopbackProxy good(ProxyBehaviour::Forward);
    WriteList({good.Address()});
    // Creates a folder with the page file's name, so the page cannot be written there. The proxy
    // itself forwards properly, which leaves the file as the cause of the error.
    fixture_->Write("TestDF-g.html/in-the-way", "a folder where the page should go");
    Control<QCheckBox>(window_, "CBoxTestGoogle")->setChecked(true);
    auto* run = Control<QPushButton>(window_, "ButtonFindGoodProxy");

    run->click();

    QCOMPARE(fixture_->dialogs.errors.size(), 1);
    // The error ends the run before the list of working proxies is written, yet the run button
    // must come back.
    QVERIFY(!FileExists(FilePath(data_->File("WorkingProxy.txt"))));
    QVERIFY(run->isEnabled());
}

void ProxyTestGuiTest::atOnceStartsAtOneAndIsNotStored() {
    auto* spin = Control<QSpinBox>(window_, "SpinEditAtOnce");
    QCOMPARE(spin->value(), 1);
    QCOMPARE(spin->minimum(), 1);
    QCOMPARE(spin->maximum(), 64);
    // 12 lies within 1 to 64, so the spin box takes it unclamped and a stored value would show up
    // as 12 after reopening.
    spin->setValue(12);
    Control<QCheckBox>(window_, "CBoxTestYandex")->setChecked(true);
    fixture_->Close();

    // The settings file has its own lines only, none for the spin box.
    QCOMPARE(SplitLines(fixture_->Read("OpsVorlat.txt")).size(),
             SettingsToLines(SettingsValues{}).size());
    // The controls are looked up again in the reopened window; spin belongs to the one that was
    // closed. The ticked box is not remembered either.
    window_ = &fixture_->Open();
    QCOMPARE(Control<QSpinBox>(window_, "SpinEditAtOnce")->value(), 1);
    QVERIFY(!Control<QCheckBox>(window_, "CBoxTestYandex")->isChecked());
}

QTEST_MAIN(ProxyTestGuiTest)
#include "ProxyTestGuiTest.moc"
