#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "GuiTestHelpers.h"
#include "WindowFixture.h"
#include "app/LogView.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"

using namespace vorlat;
using vorlat::test::EnabledRecorder;
using vorlat::test::TempFolder;
using vorlat::test::U;
using vorlat::test::WindowFixture;

namespace {

const QString kTotal = U("общий размер загрузки");
const QString kNoFields = U("Нет нужных полей в файле *.csv! ");
const QString kStopped = U("Остановлено: файл списка не изменён");
const QString kUrl = "http://lib.example/get?md5=";

// The first catalogue file: every field quoted, as in the library's index. Titles hold a comma,
// blanks, doubled quotes and Cyrillic; the sizes add up beyond 2^31.
const char* const kFirstCsv =
    "\"ID\",\"Title\",\"Author\",\"Year\",\"Identifier\",\"Pages\",\"Filesize\",\"CRC32\","
    "\"MD5\",\"eDonkey\",\"TTH\",\"Extension\",\"Filename\"\r\n"
    "\"1\",\"Алгебра, том 1\",\"Иванов\",\"1999\",\"i\",\"300\",\"2000000000\",\"c\",\"AAA\","
    "\"e\",\"TTHA\",\"pdf\",\"1000/aaa\"\r\n"
    "\"2\",\"Say \"\"Hi\"\"\",\"Smith\",\"0\",\"i\",\"0\",\"2000000000\",\"c\",\"BBB\",\"e\","
    "\"TTHB\",\"DJVU\",\"1000/bbb\"\r\n"
    "\"3\",\"Help\",\"Doe\",\"2001\",\"i\",\"10\",\"5\",\"c\",\"CCC\",\"e\",\"TTHC\",\"chm\","
    "\"1000/ccc\"\r\n"
    "\"4\",\"No file\",\"Roe\",\"2002\",\"i\",\"20\",\"7\",\"c\",\"DDD\",\"e\",\"TTHD\",\"pdf\","
    "\" \"\r\n"
    "\"5\",\"Held\",\"Poe\",\"2003\",\"i\",\"30\",\"11\",\"c\",\"EEE\",\"e\",\"TTHHELD\",\"pdf\","
    "\"1000/eee\"\r\n"
    "\"6\",\"Lower\",\"Moe\",\"2004\",\"i\",\"40\",\"13\",\"c\",\"FFF\",\"e\",\"TTHLOWER\",\"pdf\","
    "\"1000/fff\"\r\n";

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

    void buildsTheListLogAndStatus_data();
    void buildsTheListLogAndStatus();
    void stopFromEitherTabKeepsTheOldList_data();
    void stopFromEitherTabKeepsTheOldList();
    void unwritableListShowsTheErrorAndGivesTheButtonBack();

private:
    QStringList MemoLines() const;
    QString Path(const char* name) const { return ToQt(data_->File(name)); }

    std::unique_ptr<WindowFixture> fixture_;
    std::unique_ptr<TempFolder> data_;
    TFormVorlat* window_ = nullptr;
};

void DownloadListGuiTest::init() {
    fixture_ = std::make_unique<WindowFixture>();
    data_ = std::make_unique<TempFolder>();
    window_ = &fixture_->Open();
    data_->Write("csv/a.csv", kFirstCsv);
    data_->Write("tth/h.xml", kHashXml);
    data_->Write("list.txt", "old list\r\n");
    window_->EditDirCSV->setText(Path("csv"));
    window_->EditDirTTH->setText(Path("tth"));
    window_->EditURL->setText(kUrl);
    window_->EditNameFileZadan->setText(Path("list.txt"));
    window_->CBoxUtf8ToAnsi->setChecked(true);
    window_->CkBoxFilename->setChecked(true);
}

void DownloadListGuiTest::cleanup() {
    fixture_.reset();
    data_.reset();
}

QStringList DownloadListGuiTest::MemoLines() const {
    return vorlat::test::MemoLines(*window_->MemoLog);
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
    QTest::addColumn<int>("candidates");
    QTest::newRow("listed extensions, letter case ignored")
        << "pdf;djvu;" << true << true << QByteArray("AAA BBB FFF")
        << QStringList{kLineA, kLineB, kLineF} << "4000000013" << 4;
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
    window_->EditExt->setText(extensions);
    window_->CkBoxFilename->setChecked(requireFilename);
    if (secondFile) data_->Write("csv/b.csv", kSecondCsv);
    // A Stop pressed while nothing runs does not stop the next run.
    window_->ButtonStop->click();

    window_->ButtonStart->click();

    std::string expected;
    for (const QByteArray& md5 : list.split(' '))
        expected += kUrl.toStdString() + md5.toStdString() + "\r\n";
    QCOMPARE(data_->Read("list.txt"), expected);
    QStringList lines = logLines + QStringList{kTotal + total};
    if (secondFile) lines.prepend(kNoFields + Path("csv") + QChar(kPathSeparator) + "b.csv");
    QCOMPARE(MemoLines(), lines);
    QCOMPARE(window_->StatusPanel1->text(), QString("%1 %1 in... ").arg(candidates) + Path("tth") +
                                                QChar(kPathSeparator) + "h.xml");
    QVERIFY(window_->ButtonStart->isEnabled());
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

void DownloadListGuiTest::stopFromEitherTabKeepsTheOldList_data() {
    QTest::addColumn<QString>("stopButton");
    QTest::newRow("download list tab") << "ButtonStop";
    QTest::newRow("proxy tab") << "ButtonStopFP";
}

void DownloadListGuiTest::stopFromEitherTabKeepsTheOldList() {
    QFETCH(QString, stopButton);
    auto* stop = window_->findChild<QPushButton*>(stopButton);
    QVERIFY(stop);
    // Clicked at the first message pump of the run, while the catalogue folder is scanned; the
    // run sees it after the first catalogue line.
    QTimer::singleShot(0, stop, &QPushButton::click);

    window_->ButtonStart->click();

    QVERIFY(window_->StopRequested);
    QCOMPARE(data_->Read("list.txt"), std::string("old list\r\n"));
    QCOMPARE(MemoLines(), (QStringList{kTotal + "0", kStopped}));
    QCOMPARE(window_->StatusPanel1->text(),
             "1 1 in... " + Path("tth") + QChar(kPathSeparator) + "h.xml");
    QVERIFY(window_->ButtonStart->isEnabled());
}

void DownloadListGuiTest::unwritableListShowsTheErrorAndGivesTheButtonBack() {
    window_->EditNameFileZadan->setText(Path("missing/list.txt"));
    window_->EditExt->setText("chm;");
    EnabledRecorder recorder(*window_->ButtonStart);

    window_->ButtonStart->click();

    QCOMPARE(fixture_->dialogs.errors.size(), 1);
    QVERIFY(fixture_->dialogs.errors[0].contains(Path("missing/list.txt")));
    QCOMPARE(recorder.states, (QList<bool>{false, true}));
    QCOMPARE(MemoLines(), (QStringList{kLineC, kTotal + "5"}));
}

QTEST_MAIN(DownloadListGuiTest)
#include "DownloadListGuiTest.moc"
