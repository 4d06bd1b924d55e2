/*
 * Generates the example data in a temporary folder, points the settings at it and drives one
 * window through the whole tour. The window and its dialogs are shared by the steps, which Qt Test
 * runs in the order they are declared, so texts and results left by one step are still there in
 * the next. Results are read straight after a click, without waiting for events, so the commands
 * must finish within the click. The exact counts belong to the generated data and change with it.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "GuiTestHelpers.h"
#include "MakeExamples.h"
#include "RecordingShell.h"
#include "WindowFixture.h"
#include "app/LogView.h"
#include "app/ResultListModel.h"
#include "platform/Files.h"
#include "platform/TextLines.h"

using namespace vorlat;
using vorlat::test::Column;
using vorlat::test::Control;
using vorlat::test::TempFolder;
using vorlat::test::U;
using vorlat::test::WindowFixture;

// The README's tour, step by step, on the example data through the window: what the README
// says each step gives is checked here.
class TourGuiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingsPointAtTheExamples();
    void firstTabWritesTheDownloadList();
    void searchFiltersAndLinksToTheShare();
    void shareSearchAndOpeningAFile();
    void queueCommands();

private:
    void Search(const QString& expression);
    std::filesystem::path Example(const char* name) const;

    std::unique_ptr<TempFolder> examples_;
    std::unique_ptr<WindowFixture> fixture_;
    TFormVorlat* window_ = nullptr;
};

void TourGuiTest::initTestCase() {
    examples_ = std::make_unique<TempFolder>();
    MakeExamples(Example(""));
    fixture_ = std::make_unique<WindowFixture>();
    // The settings must be in place before the window opens, since it reads them then. The second
    // call has to return false, as the settings are already there.
    QVERIFY(WriteExampleSettings(NativePath(fixture_->exeFolder.Path()), Example("")));
    QVERIFY(!WriteExampleSettings(NativePath(fixture_->exeFolder.Path()), Example("")));
    window_ = &fixture_->Open();
}

void TourGuiTest::cleanupTestCase() {
    // The window goes first, while the example folder it works on still exists.
    fixture_.reset();
    examples_.reset();
}

// Normalizing turns the slash in names such as "queue/GoodProxy.txt" into the platform's own
// separator, so the result can be compared with paths from the window. An empty name gives the
// folder itself.
std::filesystem::path TourGuiTest::Example(const char* name) const {
    return (NativePath(examples_->Path()) / name).lexically_normal();
}

// Runs a catalogue search; the hits land in ListBoxFind and replace the earlier ones.
void TourGuiTest::Search(const QString& expression) {
    Control<QLineEdit>(window_, "EditPoisk")->setText(expression);
    Control<QPushButton>(window_, "ButtonLG")->click();
}

void TourGuiTest::settingsPointAtTheExamples() {
    QCOMPARE(Control<QLineEdit>(window_, "EditDirCSV")->text(),
             QString::fromStdU16String(Example("catalogue").u16string()));
    QCOMPARE(window_->RootFolders(), std::vector<std::string>{FromNativePath(Example("library"))});
}

void TourGuiTest::firstTabWritesTheDownloadList() {
    Control<QPushButton>(window_, "ButtonStart")->click();
    // One line per download, so the line count is the number of files to fetch.
    const auto list = SplitLines(ReadFileBytes(FilePath::FromNative(Example("download-list.txt"))));
    QCOMPARE(list.size(), std::size_t{148});
    QVERIFY(list[0].starts_with("http://libgen.rs/get?md5="));
    QVERIFY(Control<LogView>(window_, "MemoLog")
                ->toPlainText()
                .endsWith(U("общий размер загрузки63314736406")));
}

void TourGuiTest::searchFiltersAndLinksToTheShare() {
    // Fetched once and read after each search, which works as long as the view keeps the same
    // model.
    const QAbstractItemModel* hits = Control<QListView>(window_, "ListBoxFind")->model();
    Search("algebra");
    QCOMPARE(hits->rowCount(), 45);
    Control<QPushButton>(window_, "ButtonTestFilesYes")->click();
    QCOMPARE(hits->rowCount(), 11);
    // The file test has cut the 45 hits down to 11, so the search is repeated to link the full
    // list: 12 of 45.
    Search("algebra");
    Control<QPushButton>(window_, "ButtonLgToPR")->click();
    QCOMPARE(Control<QLabel>(window_, "StatusPanel1")->text(), U("в шаре найдено12 из 45"));
    Search(U("основы"));
    QCOMPARE(hits->rowCount(), 41);
    // A leading minus excludes a word: 2 of the 41 hits contain it, leaving 39.
    Search(U("основы -теории"));
    QCOMPARE(hits->rowCount(), 39);
}

void TourGuiTest::shareSearchAndOpeningAFile() {
    test::RecordingShell shell;
    // Records what would be opened or started, so no real program runs during the test.
    window_->SetShell(shell);
    Control<QLineEdit>(window_, "EditPoisk")->setText("linear");
    Control<QPushButton>(window_, "ButtonPR")->click();
    QCOMPARE(Control<QListView>(window_, "ListBoxNameFiles")->model()->rowCount(), 3);
    QVERIFY(Column(window_, "ListBoxNameFiles")
                .value(0)
                .endsWith(U("Справочник of Введение химии Linear Theory.pdf")));
    // A shared copy opens as a document; a library file with the program for its extension.
    QListView* list = Control<QListView>(window_, "ListBoxFind");
    QAction* open = Control<QAction>(window_, "ListBoxFDOpenDoc");
    list->setCurrentIndex(list->model()->index(0, 0));
    open->trigger();
    QCOMPARE(shell.opened.size(), std::size_t{1});
    // Replaces the share's results with catalogue hits and keeps those whose file is in the
    // library, so row 0 is now a library file.
    Search("algebra");
    Control<QPushButton>(window_, "ButtonTestFilesYes")->click();
    list->setCurrentIndex(list->model()->index(0, 0));
    open->trigger();
    QCOMPARE(shell.started.size(), std::size_t{1});
    QVERIFY(shell.started[0].arguments.at(0).starts_with(FromNativePath(Example("library"))));
    // The dialogs live as long as the fixture, so this covers the earlier steps as well.
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

void TourGuiTest::queueCommands() {
    Control<QPushButton>(window_, "ButtonProxiIn")->click();
    QVERIFY(FileExists(FilePath::FromNative(Example("queue/ProxyAdd.wjr"))));
    Control<QPushButton>(window_, "ButtonGoodProxy")->click();
    // The whole file is compared, so the order of the entries and the line end after the last one
    // count too.
    QCOMPARE(ReadFileBytes(FilePath::FromNative(Example("queue/GoodProxy.txt"))),
             std::string("127.0.0.1:3128\r\n127.0.0.1:8080\r\n127.0.0.1:8118\r\n"));
    QVERIFY(FileExists(FilePath::FromNative(Example("queue/WithOnlyGoodProxyAdd.wjr"))));
}

QTEST_MAIN(TourGuiTest)
#include "TourGuiTest.moc"
