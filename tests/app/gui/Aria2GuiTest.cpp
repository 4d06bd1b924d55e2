// aria2 through the window: the download list with aria2's options, the box kept in the
// settings, and the queue tab's commands on an aria2 input file.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "GuiTestHelpers.h"
#include "WindowFixture.h"
#include "app/LogView.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "settings/Settings.h"

using namespace vorlat;
using vorlat::test::CatalogueWindowFixture;
using vorlat::test::Control;
using vorlat::test::Row;
using vorlat::test::U;

namespace {

// The MD5s are upper case here, while the file names and the checksum lines expected below are
// lower case, so the lists show which form each part takes.
const std::vector<Row> kCatalogue = {
    {.md5 = "AB12",
     .tth = "TTHA",
     .filename = "0/ab12",
     .size = "10",
     .title = "One",
     .author = "A",
     .year = "1999",
     .pages = "3"},
    {.md5 = "CD34",
     .tth = "TTHB",
     .filename = "1/cd34",
     .size = "20",
     .title = "Two",
     .author = "B",
     .year = "2000",
     .pages = "4"},
};

const std::string kUrl = "http://lib.example/get?md5=";

}  // namespace

// Qt Test runs init() before and cleanup() after each test, so each starts with a new window and
// data folder.
class Aria2GuiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tickedBoxWritesAria2OptionsAndIsKept();
    void queueCommandsWorkOnTheAria2List();

private:
    QStringList QueueLog() const;
    void BuildList();

    // Owns what data_ and window_ point into; both dangle once it is reset, until init() sets them
    // again.
    std::unique_ptr<CatalogueWindowFixture> fixture_;
    test::TempFolder* data_ = nullptr;
    TFormVorlat* window_ = nullptr;
};

// The hash store written here has no entries, so neither record is left out and both reach the
// list.
void Aria2GuiTest::init() {
    fixture_ = std::make_unique<CatalogueWindowFixture>();
    data_ = &fixture_->data;
    window_ = &fixture_->OpenOn(kCatalogue);
    data_->Write("tth/h.xml", "<HashStore/>\r\n");
}

void Aria2GuiTest::cleanup() {
    fixture_.reset();
}

QStringList Aria2GuiTest::QueueLog() const {
    return vorlat::test::MemoLines(*Control<LogView>(window_, "MemoLogInPr"));
}

// Leaves the aria2 box as the test set it. The list is read right after the click, so the command
// has to finish inside click().
void Aria2GuiTest::BuildList() {
    Control<QLineEdit>(window_, "EditDirTTH")->setText(fixture_->Path("tth"));
    Control<QLineEdit>(window_, "EditURL")->setText(ToQt(kUrl));
    Control<QLineEdit>(window_, "EditNameFileZadan")->setText(fixture_->Path("list.txt"));
    Control<QPushButton>(window_, "ButtonStart")->click();
}

void Aria2GuiTest::tickedBoxWritesAria2OptionsAndIsKept() {
    auto* box = Control<QCheckBox>(window_, "CkBoxAria2");
    QCOMPARE(box->text(), U("для aria2: out= и checksum=md5="));
    QVERIFY(!box->isChecked());
    BuildList();
    QCOMPARE(data_->Read("list.txt"), kUrl + "AB12\r\n" + kUrl + "CD34\r\n");

    box->setChecked(true);
    BuildList();
    // Each address is followed by its options, indented by two spaces. The address keeps the
    // catalogue's upper-case AB12, while checksum= has ab12.
    QCOMPARE(data_->Read("list.txt"), kUrl + "AB12\r\n  out=0/ab12\r\n  checksum=md5=ab12\r\n" +
                                          kUrl + "CD34\r\n  out=1/cd34\r\n  checksum=md5=cd34\r\n");

    // Closing the window writes the settings file, so it has to come before the read.
    fixture_->Close();
    const std::vector<std::string> settings = SplitLines(fixture_->Read("OpsVorlat.txt"));
    // As many lines as the default settings give: ticking the box changes a line and adds none.
    // Index 18 is the nineteenth line.
    QCOMPARE(settings.size(), SettingsToLines(SettingsValues{}).size());
    QCOMPARE(settings[18], std::string("CkBoxAria2.Checked=1"));
    // The reopened window is another object, so window_ is set again and the box is looked up anew
    // instead of through the earlier pointer.
    window_ = &fixture_->Open();
    QVERIFY(Control<QCheckBox>(window_, "CkBoxAria2")->isChecked());
}

void Aria2GuiTest::queueCommandsWorkOnTheAria2List() {
    Control<QCheckBox>(window_, "CkBoxAria2")->setChecked(true);
    BuildList();
    // Three proxies for two downloads, with the SOCKS one in the middle to show that it uses up no
    // download.
    data_->Write("proxy.txt",
                 "10.0.0.1:3128\r\nsocks5://10.0.0.2:1080\r\nhttp://10.0.0.3:8080\r\n");
    Control<QLineEdit>(window_, "EditFileNameWjr")->setText(fixture_->Path("list.txt"));
    Control<QLineEdit>(window_, "EditFileNameProxy")->setText(fixture_->Path("proxy.txt"));

    Control<QPushButton>(window_, "ButtonProxiIn")->click();
    QCOMPARE(QueueLog(),
             (QStringList{U("Интеграция запущена ... "),
                          U("Прокси SOCKS пропущено (aria2 их не поддерживает) 1"),
                          U("Файл очереди сохранен в файле ") + fixture_->Path("ProxyAdd.txt")}));
    // AB12 gets the first proxy and CD34 the third, as the second is passed over.
    QCOMPARE(
        data_->Read("ProxyAdd.txt"),
        kUrl +
            "AB12\r\n  out=0/ab12\r\n  checksum=md5=ab12\r\n  all-proxy=http://10.0.0.1:3128\r\n" +
            kUrl +
            "CD34\r\n  out=1/cd34\r\n  checksum=md5=cd34\r\n  all-proxy=http://10.0.0.3:8080\r\n");

    // Emptied so that QueueLog() returns the next command's lines alone.
    Control<LogView>(window_, "MemoLogInPr")->Clear();
    Control<QLineEdit>(window_, "EditFileNameWjr")->setText(fixture_->Path("ProxyAdd.txt"));
    Control<QPushButton>(window_, "ButtonStatPZ")->click();
    // The 3 counts every line of proxy.txt, the SOCKS one too; 2 downloads over 3 proxies is 0 in
    // whole numbers.
    QCOMPARE(QueueLog(),
             (QStringList{U("Всего секций Download 2"), U("Всего записей (адр. прокси) 3"),
                          U("закачек на один прокси 0")}));

    // aria2 ran the list with "-l ProxyAdd.log" and finished the second file only.
    data_->Write("ProxyAdd.log",
                 "2026-12-17 21:02:59.744254 [NOTICE] [RequestGroupMan.cc:424] Download "
                 "GID#9bdea2b56279dcb0 not complete: /lib/0/ab12\n"
                 "2026-12-17 21:02:59.758998 [NOTICE] [RequestGroup.cc:1214] Download complete: "
                 "/lib/1/cd34\n");
    Control<LogView>(window_, "MemoLogInPr")->Clear();
    Control<QPushButton>(window_, "ButtonGoodProxy")->click();
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    const QStringList lines = QueueLog();
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(2), U("Удачных закачек всего  1"));
    // The finished path ends in 1/cd34, which is the out= of the second entry, so that entry's
    // proxy is the good one.
    QCOMPARE(data_->Read("GoodProxy.txt"), std::string("http://10.0.0.3:8080\r\n"));
    QCOMPARE(
        data_->Read("WithOnlyGoodProxyAdd.txt"),
        kUrl +
            "AB12\r\n  out=0/ab12\r\n  checksum=md5=ab12\r\n  all-proxy=http://10.0.0.3:8080\r\n" +
            kUrl +
            "CD34\r\n  out=1/cd34\r\n  checksum=md5=cd34\r\n  all-proxy=http://10.0.0.3:8080\r\n");
}

QTEST_MAIN(Aria2GuiTest)
#include "Aria2GuiTest.moc"
