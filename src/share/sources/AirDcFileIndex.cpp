/*
 * Reads shared files and their TTH roots out of a LevelDB folder. The constructor opens the store
 * through an environment of the reader's own and turns a failed open into a reason the user can
 * act on. Counting and listing then each walk the whole store with the same loop, which picks the
 * file records by their shape. Keys are passed on as names unchanged, while roots become text.
 */
#include <leveldb/cache.h>
#include <leveldb/db.h>
#include <leveldb/iterator.h>
#include <leveldb/options.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "share/sources/LevelDbReadOnlyEnv.h"
#include "share/sources/ShareSourceReaders.h"
#include "share/sources/TthBase32.h"

namespace vorlat {
namespace {

// A record's value: version 1, the file's time (8 bytes), its TTH root (24), its size (8).
constexpr std::size_t kValueBytes = 41;
constexpr char kVersion = 1;
// After the version byte and the 8-byte time: 1 + 8 = 9. The root fills bytes 9 to 32, the size 33
// to 40.
constexpr std::size_t kTthAt = 9;
constexpr std::size_t kTthBytes = 24;
constexpr std::size_t kCacheBytes = 4 << 20;
// The window is kept alive this often while the records are counted.
constexpr std::size_t kPumpEvery = 4096;

// The size is compared first, so an empty value is never indexed, and a value that passes is long
// enough to hold the root.
bool IsFileRecord(const leveldb::Slice& value) {
    return value.size() == kValueBytes && value[0] == kVersion;
}

// The name LevelDB opens the folder by: UTF-8 on POSIX; on Windows its narrow calls take the
// system's code page.
std::string LevelDbName(const FilePath& folder) {
#ifdef _WIN32
    return folder.Text();
#else
    return FromNativePath(folder.Native());
#endif
}

class AirDcFileIndex final : public ShareSource {
public:
    explicit AirDcFileIndex(FilePath folder) : folder_(std::move(folder)) {
        if (!FileExists(folder_ / "CURRENT")) {
            Fail("the folder holds no LevelDB data (it has no CURRENT file)");
        }
        cache_.reset(leveldb::NewLRUCache(kCacheBytes));
        leveldb::Options options;
        options.create_if_missing = false;
        options.paranoid_checks = false;
        options.env = &env_;
        options.block_cache = cache_.get();
        leveldb::DB* db = nullptr;
        const leveldb::Status status = leveldb::DB::Open(options, LevelDbName(folder_), &db);
        env_.Freeze();
        // Owned before the checks below, which may throw: an open store is then closed with the
        // other members.
        db_.reset(db);
        // Asked before the status, so this reason is given whatever Open returned.
        if (env_.LogRecordTooLong()) {
            Fail("a record of its log is longer than 16 MB, which no DC client writes");
        }
        if (!status.ok()) {
            if (env_.LockRefused()) {
                Fail("the DC client is using it (" + StatusText(status) +
                     "); close the DC client and try again");
            }
            FailWith(status);
        }
    }

    // Includes the records whose names ForEachEntry leaves out as too long.
    std::uint64_t CountSteps() override {
        std::uint64_t count = 0;
        ForEachRecord([&](const leveldb::Slice&, const leveldb::Slice&) {
            if (++count % kPumpEvery == 0) ProcessMessages();
        });
        return count;
    }

    void ForEachEntry(const EntryVisitor& visit, const StepVisitor&) override {
        ResetLeftOut();
        std::string tth;  // one buffer for every record
        ForEachRecord([&](const leveldb::Slice& key, const leveldb::Slice& value) {
            if (key.size() > kMaxShareNameBytes) {
                LeaveOut();
                return;
            }
            TthBase32(std::string_view(value.data() + kTthAt, kTthBytes), tth);
            // Both views hold only during the call: the iterator's next step may replace the key,
            // and the next record overwrites tth.
            visit(std::string_view(key.data(), key.size()), tth);
        });
    }

private:
    // Calls visit(key, value) for each record of a shared file, in the store's order.
    template <class Visitor>
    void ForEachRecord(Visitor visit) {
        leveldb::ReadOptions read;
        // A block with a wrong checksum is then reported in the iterator's status, not handed out
        // as records.
        read.verify_checksums = true;
        read.fill_cache = false;
        const std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(read));
        for (it->SeekToFirst(); it->Valid(); it->Next()) {
            if (IsFileRecord(it->value())) visit(it->key(), it->value());
        }
        // The loop ends alike after the last record and after an error, so the status must tell
        // them apart; the visitor has already had the records read before.
        if (!it->status().ok()) FailWith(it->status());
    }

    static std::string StatusText(const leveldb::Status& status) {
        return Utf8ToCp1251Lossy(status.ToString());
    }

    [[noreturn]] void FailWith(const leveldb::Status& status) const {
        if (status.IsCorruption()) Fail("the data is damaged (" + StatusText(status) + ")");
        Fail("it cannot be read (" + StatusText(status) + ")");
    }

    [[noreturn]] void Fail(const std::string& why) const { ThrowShareDataError(folder_, why); }

    FilePath folder_;
    // Declared before the store, which uses them until it is closed.
    LevelDbReadOnlyEnv env_;
    std::unique_ptr<leveldb::Cache> cache_;
    std::unique_ptr<leveldb::DB> db_;
};

}  // namespace

std::unique_ptr<ShareSource> OpenAirDcFileIndex(const FilePath& folder) {
    return std::make_unique<AirDcFileIndex>(folder);
}

}  // namespace vorlat
