// The nightly job of a machine without a screen, through vorlat-cli only: the dump a MariaDB
// server writes is imported, the download list for aria2 gets proxies, the real aria2c fetches
// it from a loopback web server through tinyproxy, the audit finds the files held, and the next
// download list is empty. Run by with-mariadb.sh; without a server it skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "LoopbackHttp.h"
#include "TempFolder.h"
#include "Tinyproxy.h"
#include "platform/Md5.h"

using namespace vorlat;
using namespace vorlat::test;

#ifndef _WIN32
namespace {

// An unset variable gives a null pointer, from which a std::string must not be built, so it
// becomes an empty text. The test takes empty as having no server.
std::string Socket() {
    const char* socket = std::getenv("VORLAT_MARIADB_SOCKET");
    return socket ? socket : "";
}

// The digits are raised to upper case because this one text is the key in both tables, the page's
// address and what is looked for in the download list, and those comparisons mind case. The cast
// to unsigned char is needed, as toupper is undefined for a negative char.
std::string Md5Of(const std::string& bytes) {
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    std::string hex = Md5Hex(md5.Finish());
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

// The content is both what the web server hands out and the source of the MD5 and Filesize in the
// catalogue, so the audit can only agree if the bytes arrive whole. The tth is 39 characters, the
// width of its column.
struct Book {
    std::string title;
    std::string content;
    std::string tth;
};

// The statements the server runs to hold the books as the library's tables hold them.
std::string LibraryDatabase(const std::vector<Book>& books) {
    // USE must come before the tables, or they would have no database to go into.
    std::string sql =
        "CREATE DATABASE libgen CHARACTER SET utf8mb4; USE libgen; "
        "CREATE TABLE updated (ID int PRIMARY KEY, Title varchar(2000), VolumeInfo varchar(100), "
        "Author varchar(1000), Year varchar(14), Pages varchar(100), Identifier varchar(300), "
        "Filesize bigint, Extension varchar(50), MD5 char(32), Visible char(3) DEFAULT ''); "
        "CREATE TABLE hashes (md5 char(32) PRIMARY KEY, crc32 char(8), edonkey char(32), "
        "aich char(32), sha1 char(40), tth char(39)); ";
    // Raised before use, so the three books get the IDs 1001, 1002 and 1003.
    int id = 1000;
    for (const Book& book : books) {
        const std::string md5 = Md5Of(book.content);
        // The title goes between quotes unescaped, so it must hold no quote or backslash. Filesize
        // is in bytes: 11 for "first book\n".
        sql += "INSERT INTO updated VALUES (" + std::to_string(++id) + ", '" + book.title +
               "', '', 'Автор', '2001', '10', '', " + std::to_string(book.content.size()) +
               ", 'pdf', '" + md5 + "', ''); ";
        // The MD5 ties this row to the one in updated. It is the primary key here, so two books of
        // equal content would make the server refuse the second.
        sql += "INSERT INTO hashes VALUES ('" + md5 + "', '', '', '', '', '" + book.tth + "'); ";
    }
    return sql;
}

std::vector<std::string> Cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), VORLAT_CLI);
    return arguments;
}

TEST(CliNightly, ImportListFetchAuditAndTheNextListIsEmpty) {
    // The skip returns from the test at once, while a missing aria2c below is a failure.
    if (Socket().empty()) GTEST_SKIP() << "no MariaDB server (VORLAT_MARIADB_SOCKET)";
    ASSERT_EQ(access("/usr/bin/aria2c", X_OK), 0) << "install the aria2 package";
    const std::vector<Book> books = {
        {"Алгебра", "first book\n", "ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI"},
        {"Geometry", "second book, a little longer\n", "LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ"},
        {"Analysis", "third\n", "MUCRM2UGRLN5MNIYNWGOJMSMWVQ5VNHAESPLNOJ"},
    };
    const std::string client = "/usr/bin/mariadb";
    const std::string socket = "--socket=" + Socket();
    // --no-defaults has to be the first option, and keeps the machine's own settings out. A libgen
    // database already there makes CREATE DATABASE fail, and the test with it.
    ASSERT_EQ(RunProgram({client, "--no-defaults", socket, "--default-character-set=utf8mb4", "-e",
                          LibraryDatabase(books)})
                  .status,
              0);
    const ProgramRun dump = RunProgram({"/usr/bin/mariadb-dump", "--no-defaults", socket,
                                        "--default-character-set=utf8mb4", "libgen"});
    ASSERT_EQ(dump.status, 0) << dump.err;

    std::map<std::string, std::string> pages;
    // The key is path and query together, and --url below gets the same text up to the MD5, so
    // prefix plus MD5 is exactly a page served.
    for (const Book& book : books) pages["/get?md5=" + Md5Of(book.content)] = book.content;
    OriginServer origin(pages);
    TempFolder work, library;
    Tinyproxy tinyproxy(work);
    ASSERT_TRUE(tinyproxy.Running());
    work.Write("dumps/libgen.sql", dump.out);
    // An empty file gives --hashes a folder that names no book as held, so the first list must
    // have all three.
    work.Write("hashes/none.xml", "");
    work.Write("proxy.txt", tinyproxy.Address() + "\r\n");

    const ProgramRun import =
        RunProgram(Cli({"import-dump", work.File("dumps/libgen.sql"), "--to", work.File("csv")}));
    ASSERT_EQ(import.status, 0) << import.err;
    // Kept in a variable because the same command runs again at the end, when only the hash
    // folder's content has changed.
    const std::vector<std::string> list = {"download-list",
                                           "--catalogue",
                                           work.File("csv"),
                                           "--hashes",
                                           work.File("hashes"),
                                           "--out",
                                           work.File("list.txt"),
                                           "--aria2",
                                           "--url",
                                           origin.Url("/get?md5=")};
    ASSERT_EQ(RunProgram(Cli(list)).status, 0);
    for (const Book& book : books)
        EXPECT_NE(work.Read("list.txt").find(Md5Of(book.content)), std::string::npos);
    ASSERT_EQ(RunProgram(Cli({"proxies", "integrate", "--queue", work.File("list.txt"), "--proxies",
                              work.File("proxy.txt")}))
                  .status,
              0);

    // --no-conf shuts out the user's own configuration, and one try with short timeouts makes a
    // dead proxy fail the test quickly. The files land in the folder the audit takes as its root.
    const ProgramRun aria2 =
        RunProgram({"/usr/bin/aria2c", "--no-conf", "-i", work.File("ProxyAdd.txt"), "-d",
                    library.Path(), "-l", work.File("ProxyAdd.log"), "--log-level=notice",
                    "--max-tries=1", "--connect-timeout=5", "--timeout=10"});
    ASSERT_EQ(aria2.status, 0) << aria2.out;

    // --hashes is the folder the download list reads, so the CollectionHeld.xml written here is
    // what empties the next list.
    const ProgramRun audit = RunProgram(
        Cli({"audit", "--catalogue", work.File("csv"), "--roots", library.Path(), "--hashes",
             work.File("hashes"), "--md5", "--report", work.File("missing.csv")}));
    ASSERT_EQ(audit.status, 0) << audit.err;
    EXPECT_NE(audit.err.find("есть: 3 из 3"), std::string::npos) << audit.err;
    for (const Book& book : books)
        EXPECT_NE(work.Read("hashes/CollectionHeld.xml").find(book.tth), std::string::npos);

    ASSERT_EQ(RunProgram(Cli(list)).status, 0);
    // The first run left three books in this file, so empty also shows that it was written over.
    EXPECT_EQ(work.Read("list.txt"), "");
}

}  // namespace
#endif
