/*
 * Imports a small SQL dump through the main window and checks what happens to the catalogue
 * folder, the loaded catalogue and the log. init opens the window on a folder with one old file
 * and names the dump in the edit; each test then clicks Import, lets it succeed, fail or be
 * stopped, and looks at the folder and the messages. A finished import adds its own file beside
 * the old one and drops the rows in memory, so the next search reads both files. A broken or
 * stopped import must leave no new file behind.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GuiTestHelpers.h"
#include "WindowFixture.h"
#include "app/LogView.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

using namespace vorlat;
using vorlat::test::CatalogueWindowFixture;
using vorlat::test::Control;
using vorlat::test::EnabledRecorder;
using vorlat::test::Row;
using vorlat::test::U;

namespace {

// A non-fiction dump as mysqldump writes it, hashes first.
const char* const kDump =
    "-- MariaDB dump\n/*!40101 SET NAMES utf8mb4 */;\n"
    "CREATE TABLE `hashes` (`md5` char(32), `crc32` char(8), `edonkey` char(32), `tth` "
    "char(39));\n"
    "INSERT INTO `hashes` VALUES ('7B2A4D53FDE834E801C26A2BAB7E0240','1a2b3c4d','',"
    "'ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI');\n"
    "CREATE TABLE `updated` (`ID` int, `Title` varchar(2000), `Author` varchar(1000), `Year` "
    "varchar(14), `Pages` varchar(100), `Identifier` varchar(300), `Filesize` bigint, "
    "`Extension` varchar(50), `MD5` char(32), `Visible` char(3));\n"
    "INSERT INTO `updated` VALUES (1001,'Линейная алгебра','Иванов','1999','300','','2000',"
    "'pdf','7B2A4D53FDE834E801C26A2BAB7E0240',''),(1002,'Hidden','X','','','','1','pdf',"
    "'BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB','ban');\n";

// The catalogue of before: another dump's file, which the import leaves alone.
const std::vector<Row> kOldCatalogue = {{.md5 = "AAA",
                                         .filename = "0/aaa",
                                         .size = "5",
                                         .title = "Old algebra",
                                         .author = "Roe",
                                         .year = "1990"}};

}  // namespace

class DumpImportGuiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The order in which the tests run does not matter, as init gives each of them a new window
    // and a new folder.
    void importedCatalogueReplacesTheLoadedOneForTheNextSearch();
    void pickerOffersTheDumpsAndFillsTheEdit();
    void brokenDumpShowsTheErrorAndLeavesTheFolder();
    void stopLeavesTheFolderAsItWas();

private:
    QStringList MemoLines() const;
    QStringList SearchTitles(const QString& expression);
    QString Path(const char* name) const { return fixture_->Path(name); }

    std::unique_ptr<CatalogueWindowFixture> fixture_;
    test::TempFolder* data_ = nullptr;
    TFormVorlat* window_ = nullptr;
};

void DumpImportGuiTest::init() {
    fixture_ = std::make_unique<CatalogueWindowFixture>();
    data_ = &fixture_->data;
    // The old file's name differs from libgen_000.csv, which the import of libgen.sql writes, so
    // neither file can overwrite the other and the tests can look for each by name.
    window_ = &fixture_->OpenOn(kOldCatalogue, "old_000.csv");
    data_->Write("libgen.sql", kDump);
    Control<QLineEdit>(window_, "EditDumpFile")->setText(Path("libgen.sql"));
}

void DumpImportGuiTest::cleanup() {
    fixture_.reset();
}

QStringList DumpImportGuiTest::MemoLines() const {
    return vorlat::test::MemoLines(*Control<LogView>(window_, "MemoLog"));
}

// Searches as the user does, by edit and button, and returns the rows of the title view. A search
// after an import also loads the catalogue folder again, so the call decides when the files are
// read.
QStringList DumpImportGuiTest::SearchTitles(const QString& expression) {
    Control<QLineEdit>(window_, "EditPoisk")->setText(expression);
    Control<QPushButton>(window_, "ButtonLG")->click();
    return vorlat::test::Column(window_, "ListBoxFind");
}

void DumpImportGuiTest::importedCatalogueReplacesTheLoadedOneForTheNextSearch() {
    // Loads the old catalogue first, so that the import has something in memory to drop.
    QCOMPARE(SearchTitles("algebra"), QStringList{"Old algebra Roe 1990 10"});
    auto* button = Control<QPushButton>(window_, "ButtonImportDump");
    EnabledRecorder recorder(*button);

    button->click();

    QVERIFY(fixture_->dialogs.errors.isEmpty());
    QCOMPARE(recorder.states, (QList<bool>{false, true}));
    // Record 1001 is imported. Record 1002 has "ban" in Visible and counts as hidden. None is
    // without hashes, because the MD5 of 1001 has its row in the hashes table.
    QCOMPARE(MemoLines().last(),
             U("libgen.sql: записей 1, скрытых пропущено 1, без хэшей 0, полей с неверным UTF-8 "
               "исправлено 0, файлов 1"));
    QVERIFY(Control<QLabel>(window_, "StatusPanel1")->text().startsWith(" Import... "));
    // The rows of the old catalogue went with it; the next search loads the folder anew.
    QCOMPARE(Control<QListView>(window_, "ListBoxFind")->model()->rowCount(), 0);
    QCOMPARE(SearchTitles(U("алгебра")), QStringList{U("Линейная алгебра Иванов 1999 300")});
    // The TTH stands in the hashes table alone, so finding the book by it shows that the two
    // tables were joined by MD5.
    QCOMPARE(SearchTitles("ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI").size(), 1);
    // The old file is still in the folder, so its book is found again after the new load.
    QCOMPARE(SearchTitles("algebra"), QStringList{"Old algebra Roe 1990 10"});
    QVERIFY(FileExists(FilePath(data_->File("csv/libgen_000.csv"))));
}

void DumpImportGuiTest::pickerOffersTheDumpsAndFillsTheEdit() {
    // The answer has to be queued before the click asks for it. No file of that name is created,
    // since the test is about the edit's text.
    fixture_->dialogs.openAnswers.push_back(Path("fiction.rar"));
    auto* picker = Control<QPushButton>(window_, "ButtonGetDumpFile");
    picker->click();
    QCOMPARE(Control<QLineEdit>(window_, "EditDumpFile")->text(), Path("fiction.rar"));
    const auto& request = fixture_->dialogs.requests.back();
    QCOMPARE(request.kind, QString("open"));
    // The second argument names the missing pattern when the check fails.
    for (const char* filter : {"libgen.rar", "libgen_compact.rar", "fiction.rar", "*.sql", "*.7z",
                               "*.zip", "*.gz", "*.*"})
        QVERIFY2(request.filter.contains(filter), filter);
}

void DumpImportGuiTest::brokenDumpShowsTheErrorAndLeavesTheFolder() {
    // The first 300 bytes hold the complete hashes table and end inside the column list of the
    // `updated` table, so the dump breaks off before any book record.
    data_->Write("cut.sql", std::string(kDump).substr(0, 300));
    Control<QLineEdit>(window_, "EditDumpFile")->setText(Path("cut.sql"));
    Control<QPushButton>(window_, "ButtonImportDump")->click();
    QCOMPARE(fixture_->dialogs.errors.size(), 1);
    QVERIFY(Control<QPushButton>(window_, "ButtonImportDump")->isEnabled());
    QVERIFY(!FileExists(FilePath(data_->File("csv/libgen_000.csv"))));
    // The old file has to be the same byte for byte, not just present.
    QCOMPARE(data_->Read("csv/old_000.csv"), test::Csv(kOldCatalogue));
}

void DumpImportGuiTest::stopLeavesTheFolderAsItWas() {
    // Clicked at the first message pump of the import, which sees it after the first block.
    QTimer::singleShot(0, Control<QPushButton>(window_, "ButtonStop"), &QPushButton::click);
    // The click posted above cannot arrive until the import pumps messages, so it has to be set up
    // before this line.
    Control<QPushButton>(window_, "ButtonImportDump")->click();
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    QCOMPARE(MemoLines().last(),
             U("Импорт остановлен, папка ") + Path("csv") + U(" не изменилась"));
    // Neither the stop nor the failure in the test above may leave a part-written file, which the
    // next search would load.
    QVERIFY(!FileExists(FilePath(data_->File("csv/libgen_000.csv"))));
    QVERIFY(Control<QPushButton>(window_, "ButtonImportDump")->isEnabled());
}

QTEST_MAIN(DumpImportGuiTest)
#include "DumpImportGuiTest.moc"
