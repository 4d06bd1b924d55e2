// The search tab through the window: load on the first search, the search commands, details,
// delete, Stop during a load, a failing first file.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "GuiTestHelpers.h"
#include "RecordingShell.h"
#include "WindowFixture.h"
#include "app/LogView.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Paths.h"

using namespace vorlat;
using vorlat::test::CatalogueWindowFixture;
using vorlat::test::Column;
using vorlat::test::Control;
using vorlat::test::Row;
using vorlat::test::U;

namespace {

// Members not named here take Row's own defaults. The "2001 10" that ends the expected titles is
// therefore not set by this helper, while the size 5 is, and it comes back in the details and in
// the magnet link.
Row Record(const char* title, const char* md5, const char* tth, const char* file) {
    return {
        .md5 = md5, .tth = tth, .filename = file, .size = "5", .title = title, .author = "Автор"};
}

}  // namespace

// Widgets and actions are reached by object name through Control and Column, so the strings in
// these tests must match the names given in the window.
class SearchGuiTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsOnTheFirstSearchOnlyAndFindsByWordsPhraseMd5AndTth_data();
    void loadsOnTheFirstSearchOnlyAndFindsByWordsPhraseMd5AndTth();
    void searchInFoundAndTheLocalFileFilters();
    void detailsByClickAndKeyboardAndDeleteKeepsTheViewsAligned();
    void stopDuringALoadKeepsTheRecordsReadSoFar();
    void aFirstFileWithoutTheColumnsLoadsNothing();
    void aFailedFirstLoadLeavesTheRowsOnScreen();
    void shareSearchShowsSharedFilesUnderTheirOwnNames();
    void plusLinksHitsToExistingSharedCopies();
    void sharedFileWithAnAmpersandIsOpened();
    void magnetLinkOpeningAndAddressesGoThroughTheDesktop();

private:
    void Search(const QString& expression);
    QString Status() const { return Control<QLabel>(window_, "StatusPanel1")->text(); }

    // Owns the window and its data folder. The two pointers below lead into it and hold from
    // init() until cleanup().
    std::unique_ptr<CatalogueWindowFixture> fixture_;
    test::TempFolder* data_ = nullptr;
    TFormVorlat* window_ = nullptr;
};

// Runs before each test and before each row of a data-driven one, so every case begins with a new
// window whose catalogue has not been loaded. The three records stand in the order in which the
// tests expect the hits. EditExt is emptied so that the text it opens with plays no part.
void SearchGuiTest::init() {
    fixture_ = std::make_unique<CatalogueWindowFixture>();
    data_ = &fixture_->data;
    window_ = &fixture_->OpenOn({Record("Линейная алгебра", "AAA1", "TTHA", "1/a.pdf"),
                                 Record("Algebra Linear", "BBB2", "TTHB", "2/b.pdf"),
                                 Record("Topology", "CCC3", "TTHC", "3/c.pdf")});
    Control<QLineEdit>(window_, "EditExt")->setText("");
}

void SearchGuiTest::cleanup() {
    fixture_.reset();
}

// click() runs the handler before it returns, and with it the load on a first search. Callers can
// check the lists and the status on the next line.
void SearchGuiTest::Search(const QString& expression) {
    Control<QLineEdit>(window_, "EditPoisk")->setText(expression);
    Control<QPushButton>(window_, "ButtonLG")->click();
}

// Each row is one run of the test of the same name: the expression typed, then the MD5s expected
// in list order.
void SearchGuiTest::loadsOnTheFirstSearchOnlyAndFindsByWordsPhraseMd5AndTth_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("md5s");
    // The title is "Линейная алгебра": word order does not matter and case is ignored for Cyrillic
    // too. "Algebra Linear" is no hit, as nothing is transliterated.
    QTest::newRow("words, any letter case") << U("АЛГЕБРА линейная") << QStringList{"AAA1"};
    // The underscore joins words into a phrase, which has to appear in this order.
    QTest::newRow("phrase") << "algebra_linear" << QStringList{"BBB2"};
    // Either word is enough: "linear" brings BBB2 and "topology" CCC3, listed in record order and
    // not in the order of the expression.
    QTest::newRow("alternatives") << "~topology /linear" << QStringList{"BBB2", "CCC3"};
    // An exclusion alone starts from all records and takes away AAA1.
    QTest::newRow("exclusion") << U("-алгебра") << QStringList{"BBB2", "CCC3"};
    QTest::newRow("wildcard") << "TOP?LOGY" << QStringList{"CCC3"};
    // The same box takes an MD5 or a TTH, and here the lower-case text finds the upper-case sum.
    QTest::newRow("MD5") << "bbb2" << QStringList{"BBB2"};
    QTest::newRow("TTH") << "TTHC" << QStringList{"CCC3"};
    QTest::newRow("empty: everything") << "" << QStringList{"AAA1", "BBB2", "CCC3"};
    // Unlike the empty expression, which matches everything, an operator with no word after it
    // matches nothing.
    QTest::newRow("a lone +: nothing") << "+" << QStringList{};
}

void SearchGuiTest::loadsOnTheFirstSearchOnlyAndFindsByWordsPhraseMd5AndTth() {
    QFETCH(QString, expression);
    QFETCH(QStringList, md5s);
    Search(expression);
    QCOMPARE(Column(window_, "ListBoxMD5"), md5s);
    // The last number is the count of hits and varies by row, while 3 из 3 stays the same because
    // the whole catalogue is loaded whatever was searched for.
    QCOMPARE(Status(), U("3 из 3 найдено %1").arg(md5s.size()));
    QCOMPARE(Control<QListView>(window_, "ListBoxFind")->model()->rowCount(), md5s.size());
    QVERIFY(Control<QPushButton>(window_, "ButtonLG")->isEnabled());

    // Loaded once: a record added to the index now is not seen by the next search.
    data_->Write("csv/b.csv", test::Csv({Record("Extra", "EEE5", "TTHE", "5/e.pdf")}));
    Search("");
    QCOMPARE(Column(window_, "ListBoxMD5"), (QStringList{"AAA1", "BBB2", "CCC3"}));
}

void SearchGuiTest::searchInFoundAndTheLocalFileFilters() {
    // This first search loads the catalogue and leaves one hit, which the next command then
    // searches.
    Search("BBB2");
    Control<QLineEdit>(window_, "EditPoisk")->setText("BBB2");
    Control<QPushButton>(window_, "ButtonPoiskInFind")
        ->click();  // titles only: the MD5 is not among them
    QCOMPARE(Column(window_, "ListBoxMD5"), QStringList{});
    // The status counts the rows examined, not those kept: the one row was looked at and dropped,
    // and still it reads 1/1.
    QCOMPARE(Status(), QString("1/1"));

    // a.pdf lies under both roots, b.pdf under the second only, c.pdf nowhere.
    data_->Write("root1/1/a.pdf", "x");
    data_->Write("root2/1/a.pdf", "x");
    data_->Write("root2/2/b.pdf", "x");
    Control<QListWidget>(window_, "ListBoxRootLG")->addItem(fixture_->Path("root1"));
    Control<QListWidget>(window_, "ListBoxRootLG")->addItem(fixture_->Path("root2"));
    Search("");
    // Keeps the hits whose file exists under at least one root. a.pdf is found under both and
    // still makes one row.
    Control<QPushButton>(window_, "ButtonTestFilesYes")->click();
    QCOMPARE(Column(window_, "ListBoxMD5"), (QStringList{"AAA1", "BBB2"}));
    QCOMPARE(Column(window_, "ListBoxNameFiles"), (QStringList{"1/a.pdf", "2/b.pdf"}));
    // The filters work on the rows now listed. Both remaining files exist, so asking for the
    // missing ones leaves nothing, and a new search has to bring all three back before the next
    // filter.
    Control<QPushButton>(window_, "ButtonTestFilesNo")->click();
    QCOMPARE(Column(window_, "ListBoxMD5"), QStringList{});
    Search("");
    Control<QPushButton>(window_, "ButtonTestFilesNo")->click();
    QCOMPARE(Column(window_, "ListBoxTTH"), QStringList{"TTHC"});
    // Three rows were examined although only TTHC stayed.
    QCOMPARE(Status(), QString("3/3"));
}

void SearchGuiTest::detailsByClickAndKeyboardAndDeleteKeepsTheViewsAligned() {
    Search("");
    QListView* list = Control<QListView>(window_, "ListBoxFind");
    // The window has to be on screen, since the clicks below aim at positions taken from the
    // laid-out list.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    // visualRect gives viewport coordinates, and the viewport is the widget that takes the mouse,
    // so the click is sent there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(Control<QPlainTextEdit>(window_, "MemoFulN")->toPlainText().split('\n'),
             (QStringList{"Algebra Linear " + U("Автор") + " 2001 10", "2/b.pdf", "MD5:BBB2",
                          "TTH:TTHB", "Size:5"}));
    // The other views follow the current row, even though the click was made in ListBoxFind.
    QCOMPARE(Control<QListView>(window_, "ListBoxMD5")->currentIndex().row(), 1);

    // The keyboard moves the current row and the details follow.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(Control<QPlainTextEdit>(window_, "MemoFulN")->toPlainText().split('\n').value(2),
             QString("MD5:CCC3"));
    QCOMPARE(Control<QListView>(window_, "ListBoxTTH")->currentIndex().row(), 2);

    // Del removes the selected hit from all five views and empties the details.
    QTest::keyClick(list, Qt::Key_Up);
    // Up has brought the current row from 2 back to 1, so BBB2 is the hit that goes.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(Control<QPlainTextEdit>(window_, "MemoFulN")->toPlainText(), QString());
    QCOMPARE(Column(window_, "ListBoxMD5"), (QStringList{"AAA1", "CCC3"}));
    QCOMPARE(Column(window_, "ListBoxSize"), (QStringList{"5", "5"}));
    QCOMPARE(Column(window_, "ListBoxNameFiles"), (QStringList{"1/a.pdf", "3/c.pdf"}));
    QCOMPARE(Column(window_, "ListBoxFind").size(), 2);
}

void SearchGuiTest::stopDuringALoadKeepsTheRecordsReadSoFar() {
    // Enough lines that the load takes a while and shows its progress, and so pumps, in the
    // middle of the file; the window paints at most every 15 ms.
    constexpr int kLines = 30000;
    // The MD5s rise from M0 while the TTHs fall from T30000 to T1. The first records thus read
    // T30000, T29999, T29998, the reverse of sorted order, so an index left in file order would
    // fail the check at the end.
    std::vector<Row> records;
    for (int i = 0; i < kLines; ++i)
        records.push_back(Record("Book", std::to_string(i).insert(0, 1, 'M').c_str(),
                                 std::to_string(kLines - i).insert(0, 1, 'T').c_str(), "f"));
    data_->Write("csv/a.csv", test::Csv(records));
    QPushButton* stop = Control<QPushButton>(window_, "ButtonStop");
    stop->click();  // a Stop before the load does not count
    // The Stop button is pressed while the load pumps messages in the middle of the file.
    // Meanwhile the commands that would change the rows under the load are disabled.
    std::vector<QObject*> rowCommands;
    for (const char* name :
         {"ButtonLG", "ButtonPR", "ButtonLgToPR", "ButtonTestFilesYes", "ButtonTestFilesNo",
          "ButtonPoiskInFind", "ListBoxFDelFromList", "ListBoxFDOpenDoc", "ListBoxFDLoad",
          "ListBoxFDLoadHttp", "ListBoxFDLoadHttpAll"})
        rowCommands.push_back(Control<QObject>(window_, name));
    // The list mixes buttons and actions, which share no class with isEnabled(). Both have an
    // "enabled" property, so they are asked through that. The names of the enabled ones are
    // returned, so a failure shows which command was left on.
    const auto enabled = [&] {
        QStringList names;
        for (QObject* command : rowCommands)
            if (command->property("enabled").toBool()) names << command->objectName();
        return names;
    };
    bool pressed = false;
    QStringList enabledDuringTheLoad;
    QTimer poll;
    const QLabel* status = Control<QLabel>(window_, "StatusPanel1");
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The status text shows that the load is under way. The flag limits this to one press, and
        // the enabled commands are noted before the press, while the load is still running.
        if (!pressed && status->text().startsWith(" Load... ")) {
            pressed = true;
            enabledDuringTheLoad = enabled();
            stop->click();
        }
    });
    // A zero interval fires whenever events are processed. During the blocking search below, that
    // happens just when the load pumps messages.
    poll.start(0);
    Search("");
    poll.stop();
    QCOMPARE(enabledDuringTheLoad, QStringList{});
    // All of the commands must come back after a stopped load, not only after a complete one.
    QCOMPARE(enabled().size(), int(rowCommands.size()));
    const int kept = Control<QListView>(window_, "ListBoxMD5")->model()->rowCount();
    // At least 1000 records shows that the stopped load kept what it had read, and fewer than
    // kLines that the stop took effect before the end. The number kept is printed on failure.
    QVERIFY2(pressed && kept >= 1000 && kept < kLines, qPrintable(QString::number(kept)));
    // The TTH index is sorted over the records kept.
    const auto& index = window_->Catalog().LgTTHIndex;
    QCOMPARE(index.Size(), std::size_t(kept));
    // The index holds record numbers. Reading the TTHs through it must give a sequence that never
    // falls, which is checked pair by pair; equal neighbours are allowed.
    for (std::size_t i = 1; i < index.Size(); ++i)
        QVERIFY(CompareText(window_->Catalog().LgTTHs[index[i - 1]],
                            window_->Catalog().LgTTHs[index[i]]) <= 0);
}

void SearchGuiTest::aFirstFileWithoutTheColumnsLoadsNothing() {
    // The header has two columns and lacks the rest. The file is met first, and its failure ends
    // the whole load: none of the three good records is read either.
    data_->Write("csv/0.csv", "\"Title\",\"MD5\"\r\n\"x\",\"y\"\r\n");
    Search("");
    QCOMPARE(Column(window_, "ListBoxMD5"), QStringList{});
    QCOMPARE(Control<LogView>(window_, "MemoLog")->toPlainText(),
             U("Нет нужных полей в файле *.csv! ") + fixture_->Path("csv/0.csv"));
    QCOMPARE(Status(), U("0 из 0 найдено 0"));
    QVERIFY(window_->Catalog().Empty());

    // A load that kept nothing is made again by the next search, once the file is mended.
    data_->Write("csv/0.csv", test::kHeader + "\r\n");
    // The mended file has a header and no records, so the three hits come from the fixture's own
    // data.
    Search("");
    QCOMPARE(Column(window_, "ListBoxMD5"), (QStringList{"AAA1", "BBB2", "CCC3"}));
}

// The lists are cleared by a search only: a first load that ends in the error box leaves the
// share search's rows where they were.
void SearchGuiTest::aFailedFirstLoadLeavesTheRowsOnScreen() {
    data_->Write("HashIndex.xml", "<File Name=\"/share/a.pdf\" Root=\"TTHA\"/>\r\n");
    Control<QLineEdit>(window_, "EditHashIndex")->setText(fixture_->Path("HashIndex.xml"));
    Control<QLineEdit>(window_, "EditPoisk")->setText("");
    // The share search fills the lists without loading the catalogue, so the Search below is still
    // the first load.
    Control<QPushButton>(window_, "ButtonPR")->click();
    QCOMPARE(Column(window_, "ListBoxNameFiles"), QStringList{"/share/a.pdf"});

    // A record with too few fields ends the load in the error box.
    data_->Write("csv/a.csv", test::kHeader + "\r\n\"x\",\"y\"\r\n");
    Search("");
    // One error is reported, and the rows of the share search stay, file name and TTH alike.
    QCOMPARE(fixture_->dialogs.errors.size(), 1);
    QCOMPARE(Column(window_, "ListBoxNameFiles"), QStringList{"/share/a.pdf"});
    QCOMPARE(Column(window_, "ListBoxTTH"), QStringList{"TTHA"});
}

void SearchGuiTest::shareSearchShowsSharedFilesUnderTheirOwnNames() {
    // The literal is split after \xB6 because the "d" that follows would be read as another hex
    // digit of the escape. The two bytes are the UTF-8 form of "ö", a letter that 1251 does not
    // have.
    const std::string godel = data_->File("share") +
                              "/G\xC3\xB6"
                              "del, Escher, Bach.pdf";
    data_->Write("HashIndex.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<HashStore>\r\n"
                 "<File Name=\"" +
                     godel +
                     "\" TimeStamp=\"1\" Root=\"TTHG\"/>\r\n"
                     "<File Name=\"/share/Tom &amp; Jerry.pdf\" TimeStamp=\"2\" Root=\"TTHT\"/>\r\n"
                     "</HashStore>\r\n");
    Control<QLineEdit>(window_, "EditHashIndex")->setText(fixture_->Path("HashIndex.xml"));
    Control<QLineEdit>(window_, "EditPoisk")->setText("");
    Control<QPushButton>(window_, "ButtonPR")->click();
    QCOMPARE(Column(window_, "ListBoxNameFiles"),
             (QStringList{QString::fromUtf8(godel.c_str()), "/share/Tom & Jerry.pdf"}));
    // Shared files have no MD5, yet they fill their rows with empty text, so that a row number
    // means the same file in every view.
    QCOMPARE(Column(window_, "ListBoxMD5"), (QStringList{"", ""}));
    QCOMPARE(Column(window_, "ListBoxTTH"), (QStringList{"TTHG", "TTHT"}));
    QCOMPARE(Status(), U("2 из 2 найдено 2"));
    QVERIFY(Control<QPushButton>(window_, "ButtonPR")->isEnabled());

    // The index is read once; a search by a word of a name decoded from "&amp;".
    data_->Write("HashIndex.xml", "");
    // The file on disk is empty by now, so a hit can come only from what was read earlier. The
    // expression uses the plain "&", the decoded form of the name.
    Control<QLineEdit>(window_, "EditPoisk")->setText("tom_&_jerry");
    Control<QPushButton>(window_, "ButtonPR")->click();
    QCOMPARE(Column(window_, "ListBoxFind"), QStringList{"/share/Tom & Jerry.pdf"});
}

// A shared file whose name the index writes with "&amp;" and with a letter 1251 lacks is found,
// shown and opened under its own name.
void SearchGuiTest::sharedFileWithAnAmpersandIsOpened() {
    // Takes the place of the desktop and records what would have been opened.
    test::RecordingShell shell;
    window_->SetShell(shell);
    // The name is given as a u8 literal, so that "é" and "ô" reach the file system as they are,
    // whatever the local code page.
    const std::filesystem::path file =
        NativePath(data_->File("share")) / std::filesystem::path(u8"Tom & Jérôme.pdf");
    std::filesystem::create_directories(file.parent_path());
    WriteFileBytes(FilePath::FromNative(file), "x");
    const std::u8string name = file.u8string();
    std::string escaped;
    // Only the ampersand needs escaping here; the other UTF-8 bytes are copied one by one.
    for (char8_t c : name) escaped += c == u8'&' ? std::string("&amp;") : std::string(1, char(c));
    data_->Write("HashIndex.xml", "<File Name=\"" + escaped + "\" Root=\"TTHJ\"/>\r\n");
    Control<QLineEdit>(window_, "EditHashIndex")->setText(fixture_->Path("HashIndex.xml"));
    Control<QLineEdit>(window_, "EditPoisk")->setText("tom_&");
    Control<QPushButton>(window_, "ButtonPR")->click();
    QCOMPARE(Column(window_, "ListBoxNameFiles"),
             QStringList{QString::fromStdU16String(file.u16string())});
    QListView* list = Control<QListView>(window_, "ListBoxFind");
    // The open action works on the current hit, so a row is made current before it is triggered.
    list->setCurrentIndex(list->model()->index(0, 0));
    Control<QAction>(window_, "ListBoxFDOpenDoc")->trigger();
    // The full path is compared, so an ampersand left encoded or a letter lost on the way would
    // show.
    QCOMPARE(shell.opened, std::vector<std::filesystem::path>{file});
}

void SearchGuiTest::plusLinksHitsToExistingSharedCopies() {
    const std::string copy = data_->Write("share/Алгебра.pdf", "x");
    // The path is turned into UTF-8 for the index. TTHB names a file that exists and TTHC one that
    // does not, so the second must not replace the hit's own file name.
    data_->Write("HashIndex.xml", "<File Name=\"" + Cp1251ToUtf8(copy) + "\" Root=\"TTHB\"/>\r\n" +
                                      "<File Name=\"/nowhere/c.pdf\" Root=\"TTHC\"/>\r\n");
    Control<QLineEdit>(window_, "EditHashIndex")->setText(fixture_->Path("HashIndex.xml"));
    data_->Write("root/1/a.pdf", "x");
    Control<QListWidget>(window_, "ListBoxRootLG")->addItem(fixture_->Path("root"));
    Search("");
    // The second run checks that repeating the command changes nothing more: the title keeps two
    // leading spaces and does not gain two again, and names and status stay the same.
    for (int run = 0; run < 2; ++run) {
        Control<QPushButton>(window_, "ButtonLgToPR")->click();
        QCOMPARE(Column(window_, "ListBoxFind").value(1),
                 "  Algebra Linear " + U("Автор") + " 2001 10");
        // BBB2 now shows the path of the shared copy. a.pdf has no entry in the index and keeps
        // its name, as does c.pdf, whose entry leads to no file.
        QCOMPARE(Column(window_, "ListBoxNameFiles"),
                 (QStringList{"1/a.pdf", ToQt(copy), "3/c.pdf"}));
        QCOMPARE(Status(), U("в шаре найдено2 из 3"));
    }
    QCOMPARE(Column(window_, "ListBoxMD5"), (QStringList{"AAA1", "BBB2", "CCC3"}));
}

void SearchGuiTest::magnetLinkOpeningAndAddressesGoThroughTheDesktop() {
    test::RecordingShell shell;
    window_->SetShell(shell);
    const std::string client = data_->Write("dc/client", "");
    Control<QLineEdit>(window_, "EditPathDC")->setText(ToQt(client));
    QComboBox* mirrors = Control<QComboBox>(window_, "CBoxMirrorLG");
    mirrors->clear();
    mirrors->addItem("http://m/get?md5=");
    mirrors->setCurrentIndex(0);
    const std::string copy = data_->Write("root/2/b.pdf", "x");
    Control<QListWidget>(window_, "ListBoxRootLG")->addItem(fixture_->Path("root"));
    Search("");
    QListView* list = Control<QListView>(window_, "ListBoxFind");
    // Row 1 is BBB2, the hit that the next commands act on.
    list->setCurrentIndex(list->model()->index(1, 0));

    Control<QAction>(window_, "ListBoxFDLoad")->trigger();
    QCOMPARE(shell.started.size(), std::size_t(1));
    // The link is built from the TTH, the size and the file name. In the name the slash and the
    // dot are both escaped, so 2/b.pdf becomes 2%2Fb%2Epdf.
    QCOMPARE(QString::fromStdString(shell.started[0].arguments.at(0)),
             QString("magnet:?xt=urn:tree:tiger:TTHB&xl=5&dn=2%2Fb%2Epdf"));
    QCOMPARE(Control<QPlainTextEdit>(window_, "MemoFulN")->toPlainText().split('\n').size(), 4);

    // Both address commands leave the memo's whole text selected, as it was copied.
    QPlainTextEdit& memo = *Control<QPlainTextEdit>(window_, "MemoFulN");
    Control<QAction>(window_, "ListBoxFDLoadHttp")->trigger();
    // The copied address ends in a line break that is not part of the memo's selection.
    QCOMPARE(shell.clipboard, std::vector<std::string>{"http://m/get?md5=BBB2\r\n"});
    QCOMPARE(memo.textCursor().selectedText(), QString("http://m/get?md5=BBB2"));
    // The first of all addresses is the row selected on the MD5 page.
    QListView& md5 = *Control<QListView>(window_, "ListBoxMD5");
    // The index is built with the view's own model column. Row 2 is CCC3, while ListBoxFind was
    // last set to row 1.
    md5.setCurrentIndex(md5.model()->index(2, md5.modelColumn()));
    // Drops the selection left by the previous command, so that the check below cannot pass on an
    // old one.
    memo.moveCursor(QTextCursor::End);
    Control<QAction>(window_, "ListBoxFDLoadHttpAll")->trigger();
    const QStringList all = QString::fromStdString(shell.clipboard.back()).split("\r\n");
    // The address of the selected row comes first and is followed by those of all hits, so CCC3
    // appears twice. The last piece is empty because the text ends in a line break.
    QCOMPARE(all, (QStringList{"http://m/get?md5=CCC3", "http://m/get?md5=AAA1",
                               "http://m/get?md5=BBB2", "http://m/get?md5=CCC3", ""}));
    // QTextCursor separates lines in a selection with the paragraph separator and not with "\n".
    // The empty last piece is left out.
    QCOMPARE(memo.textCursor().selectedText(), all.mid(0, 4).join(QChar::ParagraphSeparator));

    // A double click opens the copy under the root folder with the program for its type.
    shell.associations[".pdf"] = "/usr/bin/reader";
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    // The first start was the magnet link, so the reader is the second, and its first argument is
    // the full path of the copy.
    QCOMPARE(shell.started.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(shell.started[1].arguments.at(0)), ToQt(copy));
    // Opening also leaves temp_ext.pdf, with the extension of the opened file, in the fixture's
    // exe folder.
    QVERIFY(FileExists(FilePath(fixture_->exeFolder.File("temp_ext.pdf"))));
}

QTEST_MAIN(SearchGuiTest)
#include "SearchGuiTest.moc"
