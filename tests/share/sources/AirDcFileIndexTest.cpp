#include <gtest/gtest.h>
#include <leveldb/db.h>
#include <leveldb/options.h>
#include <leveldb/write_batch.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RecordingSinks.h"
#include "ShareSupport.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/PlatformError.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

// The TTH of an empty file, raw and as clients write it.
const std::string kEmptyRoot =
    "\x5D\x9E\xD0\x0A\x03\x0E\x63\x8B\xDB\x75\x3A\x6A\x24\xFB\x90\x0E\x5A\x63\xB8\xE7\x3E\x6C\x25"
    "\xB6";
const std::string kEmptyTth = "LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ";

// A record's value as AirDC++ writes it: version, time, TTH root, size.
std::string Value(char version, const std::string& root, std::size_t length = 41) {
    std::string value(1, version);
    value += std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    value += root;
    value += std::string("\x10\x00\x00\x00\x00\x00\x00\x00", 8);
    value.resize(length, '\0');
    return value;
}

std::unique_ptr<leveldb::DB> OpenStore(const std::string& folder, bool create) {
    leveldb::Options options;
    options.create_if_missing = create;
    options.compression = leveldb::kSnappyCompression;
    leveldb::DB* db = nullptr;
    const leveldb::Status status =
        leveldb::DB::Open(options, FromNativePath(FilePath(folder).Native()), &db);
    EXPECT_TRUE(status.ok()) << status.ToString();
    return std::unique_ptr<leveldb::DB>(db);
}

// A store whose records lie in compacted tables, and, as a client leaves it, one in the log.
std::string WriteStore(const TempFolder& temp, std::size_t extraRecords = 0) {
    const std::string folder = temp.File("FileIndex");
    std::filesystem::create_directories(FilePath(folder).Native());
    const auto db = OpenStore(folder, true);
    leveldb::WriteBatch batch;
    batch.Put("c:\\share\\книги\\гёдель.djvu", Value(1, kEmptyRoot));
    batch.Put("c:\\share\\notes.txt", Value(1, std::string(24, '\0')));
    batch.Put("c:\\share\\short.pdf", Value(1, std::string(24, '\0'), 40));
    batch.Put("c:\\share\\version2.pdf", Value(2, std::string(24, '\0')));
    for (std::size_t i = 0; i < extraRecords; ++i) {
        batch.Put("c:\\share\\more\\" + std::to_string(i) + ".txt", Value(1, std::string(24, 'x')));
    }
    EXPECT_TRUE(db->Write({}, &batch).ok());
    db->CompactRange(nullptr, nullptr);
    EXPECT_TRUE(db->Put({}, "/home/me/share/a.pdf", Value(1, std::string(24, '\xFF'))).ok());
    return folder;
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(FilePath(folder).Native())) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The message of the error LoadShareIndex throws, or "no error".
std::string LoadError(const std::string& path, ShareLists& share) {
    try {
        LoadShareIndex({path, ""}, share);
    } catch (const PlatformError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

// Records of another length or version are not files; the TTH root becomes its base32 text.
// The store is read as it is: nothing in its folder changes, not even its log.
TEST(AirDcFileIndex, RecordsOfFilesWithTheirTthsAndTheFolderUnchanged) {
    TempFolder temp;
    const std::string folder = WriteStore(temp);
    const auto before = Contents(folder);
    ASSERT_TRUE(before.contains("CURRENT"));
    for (const std::string& picked : {folder, folder + "/CURRENT"}) {
        SCOPED_TRACE(picked);
        RecordingProgress progress;
        ShareLists share;
        LoadShareIndex({picked, "pdf;djvu;"}, share);
        EXPECT_EQ(Originals(share),
                  (Lines{"/home/me/share/a.pdf", "c:\\share\\книги\\гёдель.djvu"}));
        EXPECT_EQ(Column(share.PrTTHs), (Lines{std::string(38, '7') + "Y", kEmptyTth}));
        EXPECT_EQ(progress.shown, (Lines{Loading(), " Load... 1/3"}));
        EXPECT_EQ(Contents(folder), before);
    }
}

// A key longer than any path leaves out its record, counted; a log record longer than any
// client's write is refused before LevelDB gathers it, and the folder stays as it was.
TEST(AirDcFileIndex, OverlongKeysAndLogRecordsAreBounded) {
    TempFolder temp;
    const std::string folder = WriteStore(temp);
    {
        const auto db = OpenStore(folder, false);
        ASSERT_TRUE(db->Put({}, std::string(40000, 'k') + ".pdf", Value(1, kEmptyRoot)).ok());
    }
    RecordingLog log;
    ShareLists share;
    LoadShareIndex({folder, "pdf;djvu;", &log}, share);
    EXPECT_EQ(Originals(share), (Lines{"/home/me/share/a.pdf", "c:\\share\\книги\\гёдель.djvu"}));
    EXPECT_EQ(log.Utf8Lines(),
              (Lines{"Share data \"" + Cp1251ToUtf8(folder) +
                     "\": 1 entries left out (a name that is not valid, leads outside its folder "
                     "or is too long)."}));

    {
        const auto db = OpenStore(folder, false);
        ASSERT_TRUE(db->Put({}, "c:\\share\\big.pdf", std::string(20 << 20, 'v')).ok());
    }
    const auto before = Contents(folder);
    ShareLists refused;
    EXPECT_EQ(LoadError(folder, refused),
              "Cannot read the share data in \"" + folder +
                  "\": a record of its log is longer than 16 MB, which no DC client writes.");
    EXPECT_TRUE(refused.Empty());
    EXPECT_EQ(Contents(folder), before);
}

#ifndef _WIN32
namespace {

// Another program holding the store's lock as a running client does: a POSIX record lock on
// LOCK, kept until its input closes. Null when there is no python3 to hold it.
std::shared_ptr<FILE> LockInAnotherProcess(const std::string& folder, const TempFolder& temp) {
    if (std::system("python3 -c '' 2>/dev/null") != 0) return nullptr;
    const std::string marker = temp.File("locked");
    const std::string command =
        "python3 -c 'import fcntl, sys; f = open(sys.argv[1], \"r+\"); "
        "fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB); open(sys.argv[2], \"w\").close(); "
        "sys.stdin.read()' '" +
        folder + "/LOCK' '" + marker + "'";
    std::shared_ptr<FILE> holder(popen(command.c_str(), "w"), [](FILE* f) { pclose(f); });
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
    return holder;
}

}  // namespace
#endif

// While the client has the store open its lock stops the read; once it closes, the read works.
TEST(AirDcFileIndex, StoreHeldByTheClientIsReportedAndLoadsNothing) {
    const struct {
        const char* what;
        std::function<std::shared_ptr<void>(const std::string&, const TempFolder&)> hold;
    } clients[] = {
        {"in this process",
         [](const std::string& folder, const TempFolder&) -> std::shared_ptr<void> {
             return OpenStore(folder, false);
         }},
#ifndef _WIN32
        {"in another process",
         [](const std::string& folder, const TempFolder& temp) -> std::shared_ptr<void> {
             return LockInAnotherProcess(folder, temp);
         }},
#endif
    };
    for (const auto& client : clients) {
        SCOPED_TRACE(client.what);
        TempFolder temp;
        const std::string folder = WriteStore(temp);
        std::shared_ptr<void> holder = client.hold(folder, temp);
        if (holder == nullptr) continue;
        const auto before = Contents(folder);
        RecordingProgress progress;
        ShareLists share;
        const std::string message = LoadError(folder, share);
        EXPECT_TRUE(message.starts_with("Cannot read the share data in \"" + folder +
                                        "\": the DC client is using it ("))
            << message;
        EXPECT_TRUE(message.ends_with("); close the DC client and try again.")) << message;
        EXPECT_TRUE(share.Empty());
        EXPECT_EQ(Contents(folder), before);

        holder.reset();
        LoadShareIndex({folder, ""}, share);
        EXPECT_EQ(share.Count(), 3u);
    }
}

// A folder that is not a whole store gives a clear message, loads nothing and is left as it was.
TEST(AirDcFileIndex, BrokenStoresAreReportedAndLeftAsTheyWere) {
    const struct {
        const char* what;
        void (*breakStore)(const std::string& folder);
        std::string message;  // what follows the folder's name
    } cases[] = {
        {"no store files",
         [](const std::string& folder) {
             std::filesystem::remove_all(FilePath(folder).Native());
             std::filesystem::create_directory(FilePath(folder).Native());
         },
         "\": the folder holds no LevelDB data (it has no CURRENT file)."},
        {"manifest missing",
         [](const std::string& folder) {
             for (const auto& [name, bytes] : Contents(folder)) {
                 if (name.starts_with("MANIFEST"))
                     std::filesystem::remove(FilePath(folder + "/" + name).Native());
             }
         },
         "\": the data is damaged (Corruption: CURRENT points to a non-existent file"},
        {"table damaged",
         [](const std::string& folder) {
             for (const auto& [name, bytes] : Contents(folder)) {
                 if (!name.ends_with(".ldb")) continue;
                 std::fstream table(FilePath(folder + "/" + name).Native(),
                                    std::ios::in | std::ios::out | std::ios::binary);
                 table.seekp(static_cast<std::streamoff>(bytes.size() / 3));
                 table << std::string(64, '\x5A');
             }
         },
         "\": the data is damaged (Corruption: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const std::string folder = WriteStore(temp, 3000);
        c.breakStore(folder);
        const auto before = Contents(folder);
        RecordingProgress progress;
        ShareLists share;
        const std::string message = LoadError(folder, share);
        EXPECT_TRUE(message.starts_with("Cannot read the share data in \"" + folder + c.message))
            << message;
        EXPECT_TRUE(share.Empty());
        EXPECT_EQ(Contents(folder), before);
    }
}
