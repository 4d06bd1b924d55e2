#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <csignal>
#include <memory>
#include <utility>

#include "WindowFixture.h"
#include "app/CloseOnTermination.h"
#include "app/LogView.h"
#include "app/WorkFolder.h"
#include "platform/Files.h"

using namespace vorlat;
using vorlat::test::Control;
using vorlat::test::TempFolder;
using vorlat::test::WindowFixture;

namespace {

// The two log memos, each with the tab it sits on.
const std::pair<const char*, const char*> kLogsByTab[] = {{"TabSheet1", "MemoLog"},
                                                          {"TabSheet2", "MemoLogInPr"}};

}  // namespace

// What a newcomer sees at the start size, whatever font the system falls back to, and where
// an installed program keeps its settings.
class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode moves the standard locations to a separate place. It has to be on before any test
    // runs, because some delete the configuration folder and would otherwise remove the user's
    // real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void everyMainTabCaptionShowsAtStart();
    void logsScrollWhenTheyHoldMoreThanFits();
    void logsTakeTheHeightTheWindowGains();
    void writableFolderKeepsTheSettings();
    void unwritableFolderSendsThemToTheUsersConfiguration();
    void writeProbeIsATrialNotAGuess();
    void installedProgramNeverWritesBesideItself();
    void settingsBesideAReadOnlyProgramAreReadAtTheFirstStart();
    void terminationSignalClosesTheWindow();
};

void WindowLayoutTest::everyMainTabCaptionShowsAtStart() {
    WindowFixture fixture;
    TFormVorlat& window = fixture.Open();
    window.show();
    // Tab positions are final only once the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.width() >= 741);
    QTabBar* bar = Control<QTabWidget>(&window, "PageControlAll")->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        // QRect::right() is the last column inside the rectangle, hence the strict comparison: in
        // a bar 700 wide a tab may end at 699 but not at 700. Tabs scrolled out of view fall
        // outside these bounds.
        QVERIFY2(tab.left() >= 0 && tab.right() < bar->width(), qPrintable(bar->tabText(i)));
        // A tab can lie inside the bar and still cut its text short, so the caption's own width is
        // checked too.
        QVERIFY(bar->fontMetrics().horizontalAdvance(bar->tabText(i)) <= tab.width());
    }
}

void WindowLayoutTest::logsScrollWhenTheyHoldMoreThanFits() {
    WindowFixture fixture;
    TFormVorlat& window = fixture.Open();
    window.show();
    for (const auto& [tab, memo] : kLogsByTab) {
        // Widgets on a tab that is not current count as invisible, so the scroll bar check would
        // mean nothing without this.
        Control<QTabWidget>(&window, "PageControlAll")
            ->setCurrentWidget(Control<QWidget>(&window, tab));
        LogView* log = Control<LogView>(&window, memo);
        // An empty log must show no bar, otherwise its appearance after 200 lines would prove
        // nothing.
        QVERIFY(!log->verticalScrollBar()->isVisible());
        for (int i = 0; i < 200; ++i) log->AppendLine("line " + std::to_string(i));
        log->ShowNewLines();
        // Layout changes are delivered as events, so they have to be processed before the bar is
        // looked at.
        QApplication::processEvents();
        QVERIFY(log->verticalScrollBar()->isVisible());
    }
}

void WindowLayoutTest::logsTakeTheHeightTheWindowGains() {
    WindowFixture fixture;
    TFormVorlat& window = fixture.Open();
    window.show();
    for (const auto& [tab, memo] : kLogsByTab) {
        Control<QTabWidget>(&window, "PageControlAll")
            ->setCurrentWidget(Control<QWidget>(&window, tab));
        LogView* log = Control<LogView>(&window, memo);
        // The height is set anew for each log, because the previous pass left the window at 793.
        window.resize(window.width(), 593);
        QApplication::processEvents();
        const int before = log->height();
        window.resize(window.width(), 793);
        QApplication::processEvents();
        // The window grows by 793 - 593 = 200, of which the log must take at least 190; the other
        // 10 are slack. A log 150 high has to reach 340.
        QVERIFY2(log->height() >= before + 190, qPrintable(QString::number(log->height())));
    }
}

void WindowLayoutTest::writableFolderKeepsTheSettings() {
    TempFolder folder;
    const QString path = ToQt(folder.Path());
    QCOMPARE(WorkFolder(path), path);
    // The write probe has to make a real file, so an empty folder here shows that it removed it
    // again.
    QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void WindowLayoutTest::unwritableFolderSendsThemToTheUsersConfiguration() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Cleared first, so that the folder's existence below proves WorkFolder created it.
    QDir(config).removeRecursively();
    // The second argument replaces the real probe and answers that the folder cannot be written.
    const QString chosen = WorkFolder("/usr/local/bin", [](const QString&) { return false; });
    QCOMPARE(QDir::fromNativeSeparators(chosen), config);
    QVERIFY(QDir(config).exists());

    // The window then reads and writes its settings there.
    WindowFixture fixture;
    fixture.OpenIn(chosen);
    // Closing the window is what writes the settings file looked for next.
    fixture.Close();
    QVERIFY(QFile::exists(QDir(config).filePath("OpsVorlat.txt")));
    QDir(config).removeRecursively();
}

// Root is not stopped by permission bits, so the probe must really make a file: a folder below
// a plain file cannot hold one, for anybody.
void WindowLayoutTest::writeProbeIsATrialNotAGuess() {
    TempFolder folder;
    folder.Write("plain", "x");
    QVERIFY(FolderAcceptsNewFiles(ToQt(folder.Path())));
    // A path below a plain file fails for root too, and so does a folder that was never made.
    QVERIFY(!FolderAcceptsNewFiles(ToQt(folder.File("plain"))));
    QVERIFY(!FolderAcceptsNewFiles(ToQt(folder.File("missing"))));
}

// The slots defined below still run: they are declared in the class above, and their definitions
// may stand anywhere in the file.
QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"

void WindowLayoutTest::installedProgramNeverWritesBesideItself() {
#ifdef _WIN32
    // QSKIP returns at this point, so the rest is compiled on Windows but not run.
    QSKIP("the Windows program is a portable copy");
#endif
    const QString installed = InstalledProgramFolder();
    QVERIFY(!installed.isEmpty());
    // The folder has to exist to be taken for the installed program's, as the last check shows
    // from the other side.
    QDir().mkpath(installed);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The probe says yes, so being sent to the configuration folder can come only from the folder
    // being recognised as the installed one, with or without a closing slash.
    const auto writable = [](const QString&) { return true; };
    QCOMPARE(QDir::fromNativeSeparators(WorkFolder(installed, writable)), config);
    QCOMPARE(QDir::fromNativeSeparators(WorkFolder(installed + "/", writable)), config);
    // A folder that does not exist is no installed program's.
    QCOMPARE(WorkFolder("/no/such/folder", writable), QString("/no/such/folder"));
}

// The program's folder became read-only after the user had set the program up: the first start
// reads the settings left there, and every later one those of the user's folder.
void WindowLayoutTest::settingsBesideAReadOnlyProgramAreReadAtTheFirstStart() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir(config).removeRecursively();
    WindowFixture fixture;
    // The three files stand for an earlier set-up beside the program and must be written before
    // the folder loses its write permission.
    fixture.Write("OpsVorlat.txt", "EditDirCSV.Text=/data/csv\r\n");
    fixture.Write("RootLG.txt", "/books\r\n");
    fixture.Write("MirrorLG.txt", "http://m/?md5=\r\n");
    const QString program = ToQt(fixture.exeFolder.Path());
    // Kept so the permissions can be put back; a folder without write permission could not be
    // emptied when the fixture is destroyed.
    const auto writable = QFile::permissions(program);
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root writes through permission bits, so the probe is told the folder is read-only.
    const QString work = WorkFolder(program, [](const QString&) { return false; });
    QCOMPARE(QDir::fromNativeSeparators(work), config);

    // Reading and writing are split here: work is the still empty configuration folder, so
    // SettingsReadFolder has to point at the program's folder.
    TFormVorlat& window = fixture.OpenIn(work, SettingsReadFolder(work, program));
    QCOMPARE(Control<QLineEdit>(&window, "EditDirCSV")->text(), QString("/data/csv"));
    const QListWidget* roots = Control<QListWidget>(&window, "ListBoxRootLG");
    QCOMPARE(roots->count(), 1);
    QCOMPARE(roots->item(0)->text(), QString("/books"));
    QCOMPARE(Control<QComboBox>(&window, "CBoxMirrorLG")->currentText(), QString("http://m/?md5="));
    // A new value tells the two files apart: "/changed" must reach the user's folder while
    // "/data/csv" stays beside the program.
    Control<QLineEdit>(&window, "EditDirCSV")->setText("/changed");
    fixture.Close();

    QFile::setPermissions(program, writable);
    QCOMPARE(fixture.Read("OpsVorlat.txt"), std::string("EditDirCSV.Text=/data/csv\r\n"));
    // The same call as before the window opened now gives the other folder, because closing has
    // written settings there.
    QCOMPARE(QDir::fromNativeSeparators(SettingsReadFolder(work, program)), config);
    QFile written(QDir(config).filePath("OpsVorlat.txt"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("EditDirCSV.Text=/changed\r\n"));
    // The root list was not edited, yet it must be written as well, or the next start, which reads
    // only this folder, would lose it.
    QVERIFY(QFile::exists(QDir(config).filePath("RootLG.txt")));
    // A program whose own folder is the work folder reads only that.
    QCOMPARE(SettingsReadFolder(program, program), program);
    QDir(config).removeRecursively();
}

void WindowLayoutTest::terminationSignalClosesTheWindow() {
#ifdef _WIN32
    QSKIP("no termination signals on Windows");
#else
    WindowFixture fixture;
    TFormVorlat& window = fixture.Open();
    // Must come before the signal is raised, because the default action of SIGTERM would end the
    // test process.
    CloseOnTermination(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::raise(SIGTERM);
    // The window closes through the event loop, so the check is repeated while events run until it
    // holds or the time limit passes.
    QTRY_VERIFY(!window.isVisible());
#endif
}
