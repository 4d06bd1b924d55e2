#pragma once

#include <leveldb/env.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace vorlat {

// A LevelDB environment that reads the files on disk and never changes them: whatever LevelDB
// writes while it opens a store (a new log, a manifest, tables from the log, CURRENT) stays in
// memory, and a file it removes or renames is only hidden. The lock is taken on the disk's
// LOCK file when there is one, so a client that has the store open is seen; none is created.
class LevelDbReadOnlyEnv final : public leveldb::EnvWrapper {
public:
    LevelDbReadOnlyEnv();
    ~LevelDbReadOnlyEnv() override;

    // Once frozen, new files are refused: a compaction LevelDB starts by itself after opening
    // fails instead of copying the store into memory.
    void Freeze();
    // Whether the disk's LOCK was refused: another program has the store open.
    bool LockRefused() const;
    // Whether a log held a record too long to read (see LevelDbLogBound).
    bool LogRecordTooLong() const;

    leveldb::Status NewSequentialFile(const std::string& name,
                                      leveldb::SequentialFile** file) override;
    leveldb::Status NewRandomAccessFile(const std::string& name,
                                        leveldb::RandomAccessFile** file) override;
    leveldb::Status NewWritableFile(const std::string& name, leveldb::WritableFile** file) override;
    leveldb::Status NewAppendableFile(const std::string& name,
                                      leveldb::WritableFile** file) override;
    bool FileExists(const std::string& name) override;
    leveldb::Status GetChildren(const std::string& folder,
                                std::vector<std::string>* names) override;
    leveldb::Status RemoveFile(const std::string& name) override;
    leveldb::Status CreateDir(const std::string& folder) override;
    leveldb::Status RemoveDir(const std::string& folder) override;
    leveldb::Status GetFileSize(const std::string& name, uint64_t* size) override;
    leveldb::Status RenameFile(const std::string& from, const std::string& to) override;
    leveldb::Status LockFile(const std::string& name, leveldb::FileLock** lock) override;
    leveldb::Status UnlockFile(leveldb::FileLock* lock) override;
    leveldb::Status NewLogger(const std::string& name, leveldb::Logger** logger) override;

    struct MemoryFile {
        std::mutex mutex;
        std::string bytes;
    };

private:
    using FilePtr = std::shared_ptr<MemoryFile>;
    FilePtr Written(const std::string& name) const;  // nullptr when the name is not in memory
    bool OnDisk(const std::string& name) const;      // present on disk and not hidden
    leveldb::Status NewMemoryFile(const std::string& name, const std::string& bytes,
                                  leveldb::WritableFile** file);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, FilePtr> written_;
    std::set<std::string> hidden_;
    bool frozen_ = false;
    bool lockRefused_ = false;
    std::atomic<bool> logRecordTooLong_ = false;
};

}  // namespace vorlat
