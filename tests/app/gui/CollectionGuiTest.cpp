// The collection tab through the window: the audit's log and map, the report and the picture
// saved, the held file making the first tab's list leave out what is held, Stop, and the
// other long commands waiting while the audit runs.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "GuiTestHelpers.h"
#include "WindowFixture.h"
#include "app/CoverageMap.h"
#include "app/LogView.h"
#include "platform/Md5.h"

using namespace vorlat;
using vorlat::test::CatalogueWindowFixture;
using vorlat::test::Control;
using vorlat::test::Row;
using vorlat::test::U;

namespace {

// Gives the digest in the same letter case as the download list, which is searched for it below.
std::string Md5Of(const std::string& bytes) {
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    return Md5Hex(md5.Finish());
}

// Size and MD5 are taken from content, so a file written with exactly these bytes matches its
// record, and one with other bytes shows as damaged or of the wrong size.
Row Record(const std::string& filename, const std::string& content, const std::string& tth) {
    return {.md5 = Md5Of(content),
            .tth = tth,
            .filename = filename,
            .size = std::to_string(content.size()),
            .title = filename};
}

}  // namespace

// Every test starts from the same six records and seven files that init() lays out, and the
// expected counts all follow from them.
class CollectionGuiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void auditLogsEveryStateDrawsTheMapAndSaves();
    void heldFileMakesTheDownloadListLeaveOutHeldFiles();
    void aClickOnACellListsItsRecordsNotHeld();
    void stopEndsTheAuditAndKeepsTheHeldFile();
    void otherLongCommandsWaitForTheAudit();

private:
    QStringList AuditLog() const {
        return test::MemoLines(*Control<LogView>(window_, "MemoLogAudit"));
    }
    // Returns when the audit has ended, so its log and files can be read at once. A timer set
    // beforehand can fire while the audit pumps messages.
    void Audit() { Control<QPushButton>(window_, "ButtonAudit")->click(); }
    std::string Root(const std::string& name) const { return "root/" + name; }

    // Owns the folder and the window that the two pointers below refer to.
    std::unique_ptr<CatalogueWindowFixture> fixture_;
    test::TempFolder* data_ = nullptr;
    TFormVorlat* window_ = nullptr;
};

void CollectionGuiTest::init() {
    fixture_ = std::make_unique<CatalogueWindowFixture>();
    data_ = &fixture_->data;
    // Held in two folders, damaged, of the wrong size, unfinished and missing, and a stray.
    const std::vector<Row> records = {
        Record("0/held", "held one", "TTHHELDONE"),
        Record("1000/held", "held two", "TTHHELDTWO"),
        Record("1000/damaged", "original", "TTHDAMAGED"),
        Record("1000/short", "full length", "TTHSHORT"),
        Record("1000/partial", "partial", "TTHPARTIAL"),
        Record("1000/missing", "missing", "TTHMISSING"),
    };
    data_->Write(Root("0/held"), "held one");
    data_->Write(Root("1000/held"), "held two");
    // Eight bytes, as the record says, so only the MD5 tells it from the original.
    data_->Write(Root("1000/damaged"), "ORIGINAL");
    // 5 bytes where the record says 11.
    data_->Write(Root("1000/short"), "short");
    data_->Write(Root("1000/partial"), "partial");
    // The bytes of 1000/partial are right; this control file beside it is what makes it count as
    // unfinished.
    data_->Write(Root("1000/partial.aria2"), "control");
    // Has no record, while 1000/missing has a record and no file.
    data_->Write(Root("1000/stray"), "stray");
    window_ = &fixture_->OpenOn(records);
    Control<QListWidget>(window_, "ListBoxRootLG")->addItem(fixture_->Path("root"));
    Control<QLineEdit>(window_, "EditDirTTH")->setText(fixture_->Path("tth"));
    // Without the MD5 check the damaged file would pass, its size being right.
    Control<QCheckBox>(window_, "CkBoxAuditMd5")->setChecked(true);
}

void CollectionGuiTest::cleanup() {
    fixture_.reset();
}

void CollectionGuiTest::auditLogsEveryStateDrawsTheMapAndSaves() {
    auto* saveReport = Control<QPushButton>(window_, "ButtonSaveAuditReport");
    auto* savePicture = Control<QPushButton>(window_, "ButtonSaveCoverage");
    // There is nothing to save before the first audit.
    QVERIFY(!saveReport->isEnabled() && !savePicture->isEnabled());
    Audit();
    const QStringList log = AuditLog();
    // Shares are of the six records, so 2 of 6 is 33.3 %, and the stray has none. Bytes are the
    // catalogue's: the wrong size counts 11, not the 5 on disk. Held is 8 + 8 = 16, and only the
    // stray's 5 comes from the file itself.
    QCOMPARE(log.mid(0, 7), QStringList({
                                U("есть: 2 из 6 (33,3 %), 16 B"),
                                U("неверный размер: 1 из 6 (16,7 %), 11 B"),
                                U("повреждён: 1 из 6 (16,7 %), 8 B"),
                                U("не читается: 0 из 6 (0,0 %), 0 B"),
                                U("не докачан: 1 из 6 (16,7 %), 7 B"),
                                U("нет: 1 из 6 (16,7 %), 7 B"),
                                U("нет в каталоге: 1, 5 B"),
                            }));
    QCOMPARE(log.back(),
             U("Список загрузки (первая вкладка) пропустит 2 файлов: CollectionHeld.xml"));
    // The held file lists tree roots, here that of a file in the second folder.
    QVERIFY(data_->Read("tth/CollectionHeld.xml").find("TTHHELDTWO") != std::string::npos);

    auto* map = Control<CoverageMap>(window_, "CoverageMap");
    // Cell 0 is folder 0 and cell 1 is folder 1000. The latter has five records, one of them held,
    // and the stray is named without being counted among the five.
    QCOMPARE(map->ToolTipAt(map->CellRect(0).center()), U("0: 1 из 1"));
    QCOMPARE(
        map->ToolTipAt(map->CellRect(1).center()),
        U("1000: 1 из 5, неверный размер 1, повреждён 1, не докачан 1, нет 1, нет в каталоге 1"));

    QVERIFY(saveReport->isEnabled() && savePicture->isEnabled());
    // In the order of the two clicks below: the report's path first, then the picture's.
    fixture_->dialogs.saveAnswers = {fixture_->Path("report.csv"), fixture_->Path("map.png")};
    saveReport->click();
    savePicture->click();
    const std::string report = data_->Read("report.csv");
    QVERIFY(report.starts_with("\"Состояние\",\"Путь\",\"ID\",\"MD5\""));
    // A heading, the four records not held and the stray; the two held files have no line.
    QCOMPARE(std::count(report.begin(), report.end(), '\n'), 1 + 4 + 1);
    QImage picture;
    QVERIFY(picture.load(fixture_->Path("map.png")));
    QCOMPARE(picture.size(), map->Picture().size());
}

// The audit writes its held file into the folder that EditDirTTH names, and the list command takes
// what to leave out from there. The audit must therefore come first. A damaged, short or
// unfinished file is not held, so its record stays in the list.
void CollectionGuiTest::heldFileMakesTheDownloadListLeaveOutHeldFiles() {
    Audit();
    Control<QLineEdit>(window_, "EditURL")->setText("http://lib/");
    Control<QLineEdit>(window_, "EditNameFileZadan")->setText(fixture_->Path("list.txt"));
    Control<QPushButton>(window_, "ButtonStart")->click();
    const std::string list = data_->Read("list.txt");
    for (const char* content : {"original", "full length", "partial", "missing"})
        QVERIFY2(list.find(Md5Of(content)) != std::string::npos, content);
    for (const char* content : {"held one", "held two"})
        QVERIFY2(list.find(Md5Of(content)) == std::string::npos, content);
}

void CollectionGuiTest::aClickOnACellListsItsRecordsNotHeld() {
    Audit();
    auto* map = Control<CoverageMap>(window_, "CoverageMap");
    // Cell 1 is folder 1000.
    QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(1).center());
    const QStringList log = AuditLog();
    // The heading and four records. The audit alone logs more lines than that, so the click
    // replaces the log; the stray, having no record, is not listed.
    QCOMPARE(log.size(), 5);
    QCOMPARE(log.front(), U("Папка 1000: записи, которых нет в коллекции"));
    QVERIFY(log[1].startsWith(U("повреждён: ")));
}

void CollectionGuiTest::stopEndsTheAuditAndKeepsTheHeldFile() {
    // Stands for the result of an earlier audit. A stopped audit knows only part of what is held,
    // and the test requires these bytes to stay.
    data_->Write("tth/CollectionHeld.xml", "earlier");
    QTest::qWait(20);  // the audit's first progress text then pumps, and the click comes in
    // Queued before the audit starts, since Audit() does not return until it is over.
    QTimer::singleShot(0, window_,
                       [this] { Control<QPushButton>(window_, "ButtonStopAudit")->click(); });
    Audit();
    QCOMPARE(AuditLog().back(), U("остановлено: показано то, что проверено до Stop"));
    QCOMPARE(data_->Read("tth/CollectionHeld.xml"), std::string("earlier"));
    QVERIFY(Control<QPushButton>(window_, "ButtonAudit")->isEnabled());
}

void CollectionGuiTest::otherLongCommandsWaitForTheAudit() {
    // A command pumps messages at its first progress text only when the last repaint lies
    // 15 ms back; the wait makes sure it does, so the timer below fires inside the command.
    const auto letTheCommandPump = [] { QTest::qWait(20); };
    const char* others[] = {"ButtonStart", "ButtonImportDump", "ButtonLG", "ButtonTestFilesYes"};
    // Filled by the timer while the audit runs. If the timer did not fire in time, the vector
    // would be empty and the comparison below would fail as well.
    std::vector<bool> enabledDuringAudit;
    letTheCommandPump();
    QTimer::singleShot(0, window_, [&] {
        for (const char* name : others)
            enabledDuringAudit.push_back(Control<QPushButton>(window_, name)->isEnabled());
    });
    Audit();
    QCOMPARE(enabledDuringAudit, std::vector<bool>(std::size(others), false));
    // The buttons come back once the audit is over.
    for (const char* name : others)
        QVERIFY2(Control<QPushButton>(window_, name)->isEnabled(), name);

    // And the audit waits for the download list.
    bool auditEnabled = true;
    // Needed again, as the audit has just repainted.
    letTheCommandPump();
    // auditEnabled starts as true, so a timer that did not fire during the command fails the test
    // instead of passing it.
    QTimer::singleShot(0, window_, [&] {
        auditEnabled = Control<QPushButton>(window_, "ButtonAudit")->isEnabled();
    });
    Control<QLineEdit>(window_, "EditNameFileZadan")->setText(fixture_->Path("list.txt"));
    Control<QPushButton>(window_, "ButtonStart")->click();
    QVERIFY(!auditEnabled);
    QVERIFY(Control<QPushButton>(window_, "ButtonAudit")->isEnabled());
}

QTEST_MAIN(CollectionGuiTest)
#include "CollectionGuiTest.moc"
