/*
 * Runs the main window's download list command from end to end. A small catalogue, a hash file and
 * an old list go into a temporary folder, the edits and check boxes are filled, Start is clicked,
 * and the written list, the log, the status text and the buttons are compared with what is
 * expected. init builds this state afresh for each data row, so a row may change an edit or add a
 * file without touching the next. The expected texts are worked out by hand from the catalogue
 * constants, so a changed record has to be followed through each of them.
 */
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "GuiTestHelpers.h"
#include "WindowFixture.h"
#include "app/LogView.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"

using namespace vorlat;
using vorlat::test::CatalogueWindowFixture;
using vorlat::test::Control;
using vorlat::test::EnabledRecorder;
using vorlat::test::Row;
using vorlat::test::U;

namespace {

// kNoFields ends with the blank that parts it from the file path after it, whereas kTotal runs
// straight into the byte count.
const QString kTotal = U("общий размер загрузки");
const QString kNoFields = U("Нет нужных полей в файле *.csv! ");
const QString kStopped = U("Остановлено: файл списка не изменён");
// A line of the list is this text with the MD5 joined to its end, so nothing may follow the equals
// sign.
const QString kUrl = "http://lib.example/get?md5=";

// The first catalogue file, every field quoted as in the library's index. Titles hold a comma,
// blanks, doubled quotes and Cyrillic; the sizes add up beyond 2^31.
const std::vector<Row> kFirstCatalogue = {
    {.md5 = "AAA",
     .tth = "TTHA",
     .filename = "1000/aaa",
     .size = "2000000000",
     .title = "Алгебра, том 1",
     .author = "Иванов",
     .year = "1999",
     .pages = "300"},
    {.md5 = "BBB",
     .tth = "TTHB",
     .extension = "DJVU",
     .filename = "1000/bbb",
     .size = "2000000000",
     .title = "Say \"Hi\"",
     .author = "Smith",
     .year = "0",
     .pages = "0"},
    {.md5 = "CCC",
     .tth = "TTHC",
     .extension = "chm",
     .filename = "1000/ccc",
     .size = "5",
     .title = "Help",
     .author = "Doe",
     .year = "2001",
     .pages = "10"},
    {.md5 = "DDD",
     .tth = "TTHD",
     .filename = " ",
     .size = "7",
     .title = "No file",
     .author = "Roe",
     .year = "2002",
     .pages = "20"},
    {.md5 = "EEE",
     .tth = "TTHHELD",
     .filename = "1000/eee",
     .size = "11",
     .title = "Held",
     .author = "Poe",
     .year = "2003",
     .pages = "30"},
    {.md5 = "FFF",
     .tth = "TTHLOWER",
     .filename = "1000/fff",
     .size = "13",
     .title = "Lower",
     .author = "Moe",
     .year = "2004",
     .pages = "40"},
};

// A second file without the TTH column ends the reading of the catalogue (after a pause of two
// seconds, so only one case has it).
const char* const kSecondCsv =
    "\"Title\",\"Author\",\"Year\",\"Identifier\",\"Pages\",\"Filesize\",\"CRC32\",\"MD5\","
    "\"eDonkey\",\"Extension\",\"Filename\"\r\n"
    "\"Never\",\"Read\",\"1\",\"i\",\"1\",\"1\",\"c\",\"ZZZ\",\"e\",\"pdf\",\"1/z\"\r\n";

// Held: TTHHELD (inside other text); tthlower in lower case holds nothing.
const char* const kHashXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<HashStore>\r\n"
    "\t<File Name=\"D:\\Книги\\e.pdf\" TimeStamp=\"1\" Root=\"xTTHHELDx\"/>\r\n"
    "\t<File Name=\"D:\\f.pdf\" TimeStamp=\"2\" Root=\"tthlower\"/>\r\n</HashStore>\r\n";

// A listed record is logged as title, author, year and pages with one blank between them. A year
// or page count of 0 is written as nothing but keeps its separator, which is why kLineB ends in
// two blanks. EEE has no constant, because the hash file holds its TTH and it is not listed.
const QString kLineA = U("Алгебра, том 1 Иванов 1999 300");
const QString kLineB = U("Say \"Hi\" Smith  ");
const QString kLineC = U("Help Doe 2001 10");
const QString kLineD = U("No file Roe 2002 20");
const QString kLineF = U("Lower Moe 2004 40");

}  // namespace

class DownloadListGuiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // QTest pairs a slot with the table of the same name plus _data and runs it once per row, so
    // the two have to be renamed together.
    void buildsTheListLogAndStatus_data();
    void buildsTheListLogAndStatus();
    void stopFromEitherTabKeepsTheOldList_data();
    void stopFromEitherTabKeepsTheOldList();
    void unwritableListShowsTheErrorAndGivesTheButtonBack();

private:
    QStringList MemoLines() const;
    QString Path(const char* name) const { return fixture_->Path(name); }

    // The two raw pointers below are taken from this fixture and own nothing; they are good from
    // init to cleanup.
    std::unique_ptr<CatalogueWindowFixture> fixture_;
    test::TempFolder* data_ = nullptr;
    TFormVorlat* window_ = nullptr;
};

// The old list is written so that a stopped run has something to leave untouched. Both check boxes
// are set here, so the rows do not depend on the state in which the window opens.
void DownloadListGuiTest::init() {
    fixture_ = std::make_unique<CatalogueWindowFixture>();
    data_ = &fixture_->data;
    window_ = &fixture_->OpenOn(kFirstCatalogue);
    data_->Write("tth/h.xml", kHashXml);
    data_->Write("list.txt", "old list\r\n");
    Control<QLineEdit>(window_, "EditDirTTH")->setText(Path("tth"));
    Control<QLineEdit>(window_, "EditURL")->setText(kUrl);
    Control<QLineEdit>(window_, "EditNameFileZadan")->setText(Path("list.txt"));
    Control<QCheckBox>(window_, "CBoxUtf8ToAnsi")->setChecked(true);
    Control<QCheckBox>(window_, "CkBoxFilename")->setChecked(true);
}

// data_ and window_ keep their old values here and must not be used until init has set them again.
void DownloadListGuiTest::cleanup() {
    fixture_.reset();
}

// Reads the view on the screen, so a line counts once it has reached the window.
QStringList DownloadListGuiTest::MemoLines() const {
    return vorlat::test::MemoLines(*Control<LogView>(window_, "MemoLog"));
}

// The filters' rules are the core's; these rows check that the window hands over the edits and
// check boxes and shows what comes back.
void DownloadListGuiTest::buildsTheListLogAndStatus_data() {
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<bool>("requireFilename");
    QTest::addColumn<bool>("secondFile");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("logLines");  // between the header error and the total
    QTest::addColumn<QString>("total");
    // Records that pass the extension and Filename tests, counted before the hash file takes out
    // the held ones.
    QTest::addColumn<int>("candidates");
    // CCC falls to its extension and DDD to its blank Filename, which leaves AAA, BBB, EEE and FFF
    // as 4 candidates. EEE is held, so three are listed: 2000000000 + 2000000000 + 13 =
    // 4000000013. BBB shows the letter case rule, as its DJVU meets djvu.
    QTest::newRow("listed extensions, letter case ignored")
        << "pdf;djvu;" << true << true << QByteArray("AAA BBB FFF")
        << QStringList{kLineA, kLineB, kLineF} << "4000000013" << 4;
    // An edit with just a blank in it lets all extensions through. With the box off DDD passes
    // too, so all 6 records are candidates. EEE is held again, and the sizes make 4000000000 + 5 +
    // 7 + 13 = 4000000025.
    QTest::newRow("all extensions, blank Filename kept")
        << " " << false << false << QByteArray("AAA BBB CCC DDD FFF")
        << QStringList{kLineA, kLineB, kLineC, kLineD, kLineF} << "4000000025" << 6;
}

void DownloadListGuiTest::buildsTheListLogAndStatus() {
    QFETCH(QString, extensions);
    QFETCH(bool, requireFilename);
    QFETCH(bool, secondFile);
    QFETCH(QByteArray, list);
    QFETCH(QStringList, logLines);
    QFETCH(QString, total);
    QFETCH(int, candidates);
    Control<QLineEdit>(window_, "EditExt")->setText(extensions);
    Control<QCheckBox>(window_, "CkBoxFilename")->setChecked(requireFilename);
    if (secondFile) data_->Write("csv/b.csv", kSecondCsv);
    // A Stop pressed while nothing runs does not stop the next run.
    Control<QPushButton>(window_, "ButtonStop")->click();

    // The click returns when the whole command has run, so the results can be read straight after
    // it.
    Control<QPushButton>(window_, "ButtonStart")->click();

    std::string expected;
    for (const QByteArray& md5 : list.split(' '))
        expected += kUrl.toStdString() + md5.toStdString() + "\r\n";
    QCOMPARE(data_->Read("list.txt"), expected);
    QStringList lines = logLines + QStringList{kTotal + total};
    // The complaint about b.csv stands before the book lines, and the books of the first file are
    // listed all the same.
    if (secondFile) lines.prepend(kNoFields + Path("csv") + QChar(kPathSeparator) + "b.csv");
    QCOMPARE(MemoLines(), lines);
    // arg puts the same number in place of both %1, so 4 candidates give "4 4 in... " and then the
    // path of the hash file.
    QCOMPARE(
        Control<QLabel>(window_, "StatusPanel1")->text(),
        QString("%1 %1 in... ").arg(candidates) + Path("tth") + QChar(kPathSeparator) + "h.xml");
    QVERIFY(Control<QPushButton>(window_, "ButtonStart")->isEnabled());
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

void DownloadListGuiTest::stopFromEitherTabKeepsTheOldList_data() {
    QTest::addColumn<QString>("stopButton");
    QTest::newRow("download list tab") << "ButtonStop";
    QTest::newRow("proxy tab") << "ButtonStopFP";
}

void DownloadListGuiTest::stopFromEitherTabKeepsTheOldList() {
    QFETCH(QString, stopButton);
    auto* stop = Control<QPushButton>(window_, stopButton);
    // Clicked at the first message pump of the run, while the catalogue folder is scanned; the
    // run sees it after the first catalogue line.
    QTimer::singleShot(0, stop, &QPushButton::click);

    Control<QPushButton>(window_, "ButtonStart")->click();

    QVERIFY(window_->StopRequested);
    QCOMPARE(data_->Read("list.txt"), std::string("old list\r\n"));
    // A stopped run still logs its total, here 0, and then the stop message. AAA had been taken as
    // a candidate by then, hence the 1 in the status text below.
    QCOMPARE(MemoLines(), (QStringList{kTotal + "0", kStopped}));
    QCOMPARE(Control<QLabel>(window_, "StatusPanel1")->text(),
             "1 1 in... " + Path("tth") + QChar(kPathSeparator) + "h.xml");
    QVERIFY(Control<QPushButton>(window_, "ButtonStart")->isEnabled());
}

void DownloadListGuiTest::unwritableListShowsTheErrorAndGivesTheButtonBack() {
    // Nothing creates the folder "missing", so the list cannot be opened for writing there.
    Control<QLineEdit>(window_, "EditNameFileZadan")->setText(Path("missing/list.txt"));
    Control<QLineEdit>(window_, "EditExt")->setText("chm;");
    auto* start = Control<QPushButton>(window_, "ButtonStart");
    // The button is enabled both before and after the click, so its state in between has to be
    // recorded: false at the start of the run, true at its end. The recorder must be attached
    // before the click.
    EnabledRecorder recorder(*start);

    start->click();

    QCOMPARE(fixture_->dialogs.errors.size(), 1);
    QVERIFY(fixture_->dialogs.errors[0].contains(Path("missing/list.txt")));
    QCOMPARE(recorder.states, (QList<bool>{false, true}));
    // The chm filter leaves CCC alone, and its line and its 5 bytes are logged although the list
    // could not be written.
    QCOMPARE(MemoLines(), (QStringList{kLineC, kTotal + "5"}));
}

QTEST_MAIN(DownloadListGuiTest)
#include "DownloadListGuiTest.moc"
