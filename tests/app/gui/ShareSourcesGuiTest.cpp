// Each DC client's share data named in the settings, through the window: the share search, "+"
// and opening a shared copy work alike whichever client wrote it.
#include <leveldb/db.h>
#include <sqlite3.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "GuiTestHelpers.h"
#include "RecordingShell.h"
#include "WindowFixture.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "share/sources/TthBase32.h"

using namespace vorlat;
using vorlat::test::CatalogueWindowFixture;
using vorlat::test::Column;
using vorlat::test::Control;
using vorlat::test::U;

namespace {

// The raw Tiger root of the shared copy, and its text as the catalogue holds it.
const std::string kRawTth(24, '\x07');
// Built from kRawTth, which is defined first in this file and is therefore ready when the lambda
// runs. Deriving the text keeps both forms of the hash in step: the FlylinkDC.sqlite and FileIndex
// shares store the raw bytes, the other kinds the text.
const std::string kTth = [] {
    std::string text;
    TthBase32(kRawTth, text);
    return text;
}();

// Runs SQL that needs no bound values. QFAIL records the failure and returns from this function
// alone, so the caller carries on with its next statement.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before sqlite3_free releases it.
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        QFAIL(message.c_str());
    }
}

// Runs sql on a new database file; "?1" in it is bound to the raw TTH, once per statement.
void MakeDatabase(const std::string& path, const std::vector<std::string>& statements) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements) {
        // sqlite3_exec cannot bind parameters, so a statement with "?1" takes the longer prepare,
        // bind and step route below.
        if (sql.find("?1") == std::string::npos) {
            Exec(db, sql);
            continue;
        }
        sqlite3_stmt* statement = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        // SQLITE_STATIC makes SQLite keep the pointer without copying the bytes. That holds
        // because kRawTth lives as long as the program.
        sqlite3_bind_blob(statement, 1, kRawTth.data(), int(kRawTth.size()), SQLITE_STATIC);
        // An INSERT returns no rows, so a single step that succeeds ends in SQLITE_DONE.
        QCOMPARE(sqlite3_step(statement), SQLITE_DONE);
        // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is still open, so each
        // one is finalized first.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

// Makes an SQL string literal, doubling apostrophes: it's becomes 'it''s'. Going byte by byte
// suits UTF-8, where the bytes of a multi-byte letter never equal an apostrophe.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

// Each test writes a real file into the data folder, lets MakeShare describe it in one client's
// format, names that share in EditHashIndex and then presses the window's buttons. The catalogue
// and the share meet through kTth alone, so a wrongly read hash shows up as a missing link.
class ShareSourcesGuiTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so one share
    // kind leaves nothing behind for the next.
    void init();
    void cleanup();
    void everyClientsShareIsSearchedLinkedAndOpened_data();
    void everyClientsShareIsSearchedLinkedAndOpened();
    void aStoreTheClientHoldsIsReportedAndLoadedByALaterSearch();

private:
    // Writes the share data of the named kind listing `copy` (UTF-8) and returns what the
    // settings name.
    std::string MakeShare(const QString& kind, const std::string& copy);

    // Owns the window and the data folder; data_ and window_ point into it and are valid from init
    // until cleanup.
    std::unique_ptr<CatalogueWindowFixture> fixture_;
    test::TempFolder* data_ = nullptr;
    TFormVorlat* window_ = nullptr;
};

void ShareSourcesGuiTest::init() {
    fixture_ = std::make_unique<CatalogueWindowFixture>();
    data_ = &fixture_->data;
    // The second book alone carries kTth, the hash listed by the shares. "TTHA" is in none of
    // them, so the first book must stay unlinked.
    window_ = &fixture_->OpenOn({
        {.md5 = "AAA1",
         .tth = "TTHA",
         .filename = "1/a.pdf",
         .size = "5",
         .title = "Topology",
         .author = "A",
         .year = "1",
         .pages = "1"},
        {.md5 = "BBB2",
         .tth = kTth,
         .filename = "2/b.pdf",
         .size = "5",
         .title = "Algebra",
         .author = "A",
         .year = "1",
         .pages = "1"},
    });
    // Both books and the shared copies are pdf files, while the HashIndex.xml and FlylinkDC.sqlite
    // shares also list a notes.txt.
    Control<QLineEdit>(window_, "EditExt")->setText("pdf;");
}

// Leaves data_ and window_ dangling until the next init sets them again.
void ShareSourcesGuiTest::cleanup() {
    fixture_.reset();
}

std::string ShareSourcesGuiTest::MakeShare(const QString& kind, const std::string& copy) {
    // The folder keeps its closing separator: "/t/share/a.pdf" splits into "/t/share/" and
    // "a.pdf", so joining the two gives the path back. Without a separator npos + 1 wraps to 0,
    // the folder is empty and the name is the whole text.
    const std::string folder = copy.substr(0, copy.find_last_of("\\/") + 1);
    const std::string name = copy.substr(folder.size());
    // SQLite creates a database file but not the folder around it, so the folder has to exist
    // first.
    std::filesystem::create_directories(NativePath(data_->File("dc")));
    if (kind == "HashIndex.xml") {
        return data_->Write("dc/HashIndex.xml", "<File Name=\"" + copy + "\" Root=\"" + kTth +
                                                    "\"/>\r\n" + "<File Name=\"" + folder +
                                                    "notes.txt\" Root=\"TTHN\"/>\r\n");
    }
    if (kind == "FlylinkDC.sqlite") {
        const std::string path = data_->File("dc/FlylinkDC.sqlite");
        // The path is spread over three tables. The file row (1, name, 1, 5) finds its folder
        // through dic_path 1 and its raw hash through tth_id 5. notes.txt has the same tth_id, so
        // one hash belongs to two files here, and the test still expects the pdf alone.
        MakeDatabase(path, {"CREATE TABLE fly_path(id INTEGER PRIMARY KEY, name TEXT)",
                            "CREATE TABLE fly_file(dic_path INTEGER, name TEXT, size INTEGER, "
                            "tth_id INTEGER)",
                            "CREATE TABLE fly_hash_block(tth_id INTEGER PRIMARY KEY, tth BLOB)",
                            "INSERT INTO fly_path VALUES(1, " + Quoted(folder) + ")",
                            "INSERT INTO fly_file VALUES(1, " + Quoted(name) + ", 1, 5)",
                            "INSERT INTO fly_file VALUES(1, 'notes.txt', 1, 5)",
                            "INSERT INTO fly_hash_block VALUES(5, ?1)"});
        return path;
    }
    if (kind == "db.sqlite3") {
        const std::string path = data_->File("dc/db.sqlite3");
        // Here the full path sits in one column and the hash is text in both tables, so no
        // statement needs "?1".
        MakeDatabase(path, {"CREATE TABLE hashdata(root TEXT PRIMARY KEY, size INTEGER, tthl)",
                            "CREATE TABLE hashfiles(id INTEGER PRIMARY KEY, filename TEXT, "
                            "tth TEXT, lastmod INTEGER)",
                            "INSERT INTO hashdata VALUES(" + Quoted(kTth) + ", 1, x'')",
                            "INSERT INTO hashfiles VALUES(1, " + Quoted(copy) + ", " +
                                Quoted(kTth) + ", 0)"});
        return path;
    }
    if (kind == "FileIndex") {
        const std::string path = data_->File("dc/FileIndex");
        leveldb::Options options;
        options.create_if_missing = true;
        leveldb::DB* db = nullptr;
        // The empty result on failure is what the first test checks before it goes on.
        if (!leveldb::DB::Open(options, NativePath(path).string(), &db).ok()) return {};
        std::string value(1, '\x01');
        // The value is 1 + 8 + 24 + 8 = 41 bytes long, with the raw root starting at offset 9; the
        // key is the UTF-8 path. The explicit length 8 is needed because the literal contains zero
        // bytes, at the first of which a plain C string would end.
        value += std::string(8, '\0') + kRawTth + std::string("\x01\0\0\0\0\0\0\0", 8);
        db->Put(leveldb::WriteOptions(), copy, value);
        // Closing the store releases LevelDB's lock, without which nobody else could open it.
        delete db;
        return path;
    }
    // A file list names the virtual folder "Книги"; DCPlusPlus.xml beside it gives its folder.
    data_->Write("dc/DCPlusPlus.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DCPlusPlus><Share>"
                 "<Directory Virtual=\"Книги\">" +
                     folder + "</Directory></Share></DCPlusPlus>\r\n");
    // Any kind not matched above ends here. The list holds just the virtual folder and the name,
    // so the real path comes from replacing "Книги" with the folder given in DCPlusPlus.xml.
    return data_->Write("dc/files.xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                        "<FileListing Version=\"1\" Generator=\"DC++ 0.868\">"
                        "<Directory Name=\"Книги\"><File Name=\"" +
                            name + "\" Size=\"1\" TTH=\"" + kTth +
                            "\"/></Directory></FileListing>\r\n");
}

void ShareSourcesGuiTest::everyClientsShareIsSearchedLinkedAndOpened_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind :
         {"HashIndex.xml", "FlylinkDC.sqlite", "db.sqlite3", "FileIndex", "files.xml"}) {
        // The kind is also the row's name, so a failure report tells which client's format broke.
        QTest::newRow(kind) << QString(kind);
    }
}

void ShareSourcesGuiTest::everyClientsShareIsSearchedLinkedAndOpened() {
    QFETCH(QString, kind);
    test::RecordingShell shell;
    window_->SetShell(shell);
    // FlylinkDC++ and AirDC++ store names lower-cased, so the copy's name is lower case.
    const std::string copy1251 = data_->Write(Utf8ToCp1251("share/алгебра.pdf"), "x");
    // The shares are written with the UTF-8 path, while the window's lists and the shell are
    // compared with the 1251 one.
    const std::string copy = Cp1251ToUtf8(copy1251);
    const std::string share = MakeShare(kind, copy);
    QVERIFY(!share.empty());
    Control<QLineEdit>(window_, "EditHashIndex")->setText(ToQt(share));

    // First the share is searched by itself, by a word from the file's name. The two lists run in
    // parallel: row 0 of one gives the path, row 0 of the other its hash.
    Control<QLineEdit>(window_, "EditPoisk")->setText(U("алгебра"));
    Control<QPushButton>(window_, "ButtonPR")->click();
    QCOMPARE(Column(window_, "ListBoxNameFiles"), QStringList{ToQt(copy1251)});
    QCOMPARE(Column(window_, "ListBoxTTH"), QStringList{QString::fromStdString(kTth)});

    // An empty expression finds both books, and ButtonLgToPR then looks up their hashes in the
    // share. Row 0 keeps its catalogue name, row 1 gets the path of the copy, hence 1 of 2.
    Control<QLineEdit>(window_, "EditPoisk")->setText("");
    Control<QPushButton>(window_, "ButtonLG")->click();
    Control<QPushButton>(window_, "ButtonLgToPR")->click();
    QCOMPARE(Column(window_, "ListBoxNameFiles"), (QStringList{"1/a.pdf", ToQt(copy1251)}));
    QCOMPARE(Control<QLabel>(window_, "StatusPanel1")->text(), U("в шаре найдено1 из 2"));

    QListView* list = Control<QListView>(window_, "ListBoxFind");
    // Row 1 is the linked book, so opening it must hand the shell the shared copy and not the
    // catalogue's "2/b.pdf".
    list->setCurrentIndex(list->model()->index(1, 0));
    Control<QAction>(window_, "ListBoxFDOpenDoc")->trigger();
    QCOMPARE(shell.opened, std::vector<std::filesystem::path>{NativePath(copy1251)});
}

// AirDC++ locks its store while it runs: the search says so, shows nothing, and the search after
// the client has closed loads the share.
void ShareSourcesGuiTest::aStoreTheClientHoldsIsReportedAndLoadedByALaterSearch() {
    const std::string copy = Cp1251ToUtf8(data_->Write("share/b.pdf", "x"));
    const std::string store = MakeShare("FileIndex", copy);
    Control<QLineEdit>(window_, "EditHashIndex")->setText(ToQt(store));
    Control<QLineEdit>(window_, "EditPoisk")->setText("");
    leveldb::DB* client = nullptr;
    // Plays the running client. Default options do not create a store, so this succeeds only if
    // MakeShare has built one, and the open handle holds the lock.
    QVERIFY(leveldb::DB::Open(leveldb::Options(), NativePath(store).string(), &client).ok());

    Control<QPushButton>(window_, "ButtonPR")->click();
    QCOMPARE(fixture_->dialogs.errors.size(), 1);
    QVERIFY2(fixture_->dialogs.errors[0].contains("close the DC client and try again"),
             qPrintable(fixture_->dialogs.errors[0]));
    QCOMPARE(Column(window_, "ListBoxNameFiles"), QStringList{});
    // The button has to be usable again after the failure, or the user could not retry.
    QVERIFY(Control<QPushButton>(window_, "ButtonPR")->isEnabled());

    delete client;
    Control<QPushButton>(window_, "ButtonPR")->click();
    // Still one error, the earlier one: the second search reported nothing new. The listed file
    // shows that the failed load was not remembered as an empty share.
    QCOMPARE(fixture_->dialogs.errors.size(), 1);
    QCOMPARE(Column(window_, "ListBoxNameFiles"), QStringList{ToQt(copy)});
}

// Supplies main with an application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ShareSourcesGuiTest)
#include "ShareSourcesGuiTest.moc"
