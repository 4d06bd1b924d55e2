/*
 * Lays files held in memory over those on disk. A lookup asks written_ first, then the disk unless
 * hidden_ holds the name; creating or renaming a file puts its bytes into written_, and removing
 * one drops it there and hides the disk's. mutex_ guards both collections and the flags beside
 * them, while each MemoryFile has its own mutex for its bytes, as a reader and a writer may share
 * it.
 */
#include "share/sources/LevelDbReadOnlyEnv.h"

#include <algorithm>
#include <cstring>

#include "share/sources/LevelDbLogBound.h"

namespace vorlat {
namespace {

using leveldb::Slice;
using leveldb::Status;
using MemoryFile = LevelDbReadOnlyEnv::MemoryFile;

// Serves both of LevelDB's reading interfaces from one memory file: the sequential Read is the
// positioned one at position_. The shared pointer keeps the bytes alive after the name is removed
// or replaced.
class MemoryReader final : public leveldb::SequentialFile, public leveldb::RandomAccessFile {
public:
    explicit MemoryReader(std::shared_ptr<MemoryFile> file) : file_(std::move(file)) {}

    Status Read(size_t n, Slice* result, char* scratch) override {
        Status status = Read(position_, n, result, scratch);
        position_ += result->size();
        return status;
    }
    Status Skip(uint64_t n) override {
        position_ += n;
        return Status::OK();
    }
    Status Read(uint64_t offset, size_t n, Slice* result, char* scratch) const override {
        const std::lock_guard lock(file_->mutex);
        const std::string& bytes = file_->bytes;
        // Clamped to what is there: of 10 bytes, 5 asked for at offset 8 give 2, and an offset of
        // 12 gives an empty slice, which a sequential reader takes as the end. This is also why
        // Skip may run past the end.
        const std::size_t start = std::min<uint64_t>(offset, bytes.size());
        const std::size_t count = std::min(n, bytes.size() - start);
        // Copied out instead of pointed to: an Append after the lock is released may move the
        // string's buffer.
        std::memcpy(scratch, bytes.data() + start, count);
        *result = Slice(scratch, count);
        return Status::OK();
    }

private:
    std::shared_ptr<MemoryFile> file_;
    uint64_t position_ = 0;
};

// Appended bytes are in the shared file at once, visible to its readers, so closing, flushing and
// syncing have nothing left to do.
class MemoryWriter final : public leveldb::WritableFile {
public:
    explicit MemoryWriter(std::shared_ptr<MemoryFile> file) : file_(std::move(file)) {}

    Status Append(const Slice& data) override {
        const std::lock_guard lock(file_->mutex);
        file_->bytes.append(data.data(), data.size());
        return Status::OK();
    }
    Status Close() override { return Status::OK(); }
    Status Flush() override { return Status::OK(); }
    Status Sync() override { return Status::OK(); }

private:
    std::shared_ptr<MemoryFile> file_;
};

class NoLogger final : public leveldb::Logger {
public:
    void Logv(const char*, std::va_list) override {}
};

// The lock of a store without a LOCK file on disk: nothing to hold.
class NoLock final : public leveldb::FileLock {};

// The file name part of one of LevelDB's names ("folder/000005.ldb"), when folder holds it.
bool IsIn(const std::string& name, const std::string& folder) {
    // Direct children only: for the folder "db", "db/000005.ldb" is in it, while "db/", "db/a/b"
    // and "dbx/a" are not.
    return name.size() > folder.size() + 1 && name.starts_with(folder) &&
           name[folder.size()] == '/' && name.find('/', folder.size() + 1) == std::string::npos;
}

// Appends the file to bytes, 64 KB at a time, until a read gives nothing. On an error bytes may
// hold a part of the file, so callers look at the status first.
Status ReadWholeFile(leveldb::Env* env, const std::string& name, std::string& bytes) {
    leveldb::SequentialFile* file = nullptr;
    Status status = env->NewSequentialFile(name, &file);
    if (!status.ok()) return status;
    const std::unique_ptr<leveldb::SequentialFile> owned(file);
    std::string scratch(1 << 16, '\0');
    for (;;) {
        Slice part;
        status = file->Read(scratch.size(), &part, scratch.data());
        if (!status.ok() || part.empty()) return status;
        bytes.append(part.data(), part.size());
    }
}

}  // namespace

LevelDbReadOnlyEnv::LevelDbReadOnlyEnv() : EnvWrapper(leveldb::Env::Default()) {}

LevelDbReadOnlyEnv::~LevelDbReadOnlyEnv() = default;

// Takes effect in NewMemoryFile, through which both the writable and the appendable files are
// made. Writers handed out earlier go on working.
void LevelDbReadOnlyEnv::Freeze() {
    const std::lock_guard lock(mutex_);
    frozen_ = true;
}

// Needs no lock: the flag is atomic, and LevelDbLogBound sets it through a reference. This
// environment must therefore outlive the log files it opened.
bool LevelDbReadOnlyEnv::LogRecordTooLong() const {
    return logRecordTooLong_;
}

bool LevelDbReadOnlyEnv::LockRefused() const {
    const std::lock_guard lock(mutex_);
    return lockRefused_;
}

// Returns a shared pointer, so the file stays usable when another thread removes the name after
// the lock is released.
LevelDbReadOnlyEnv::FilePtr LevelDbReadOnlyEnv::Written(const std::string& name) const {
    const std::lock_guard lock(mutex_);
    const auto found = written_.find(name);
    return found == written_.end() ? nullptr : found->second;
}

bool LevelDbReadOnlyEnv::OnDisk(const std::string& name) const {
    {
        const std::lock_guard lock(mutex_);
        if (hidden_.contains(name)) return false;
    }
    return target()->FileExists(name);
}

Status LevelDbReadOnlyEnv::NewSequentialFile(const std::string& name,
                                             leveldb::SequentialFile** file) {
    if (FilePtr written = Written(name)) {
        *file = new MemoryReader(std::move(written));
        return Status::OK();
    }
    if (!OnDisk(name)) return Status::NotFound(name);
    Status status = target()->NewSequentialFile(name, file);
    // The wrapper takes over the file just opened and puts itself in its place. Only logs from the
    // disk are bounded; those in memory returned above.
    if (status.ok() && name.ends_with(".log"))
        *file = new LevelDbLogBound(*file, logRecordTooLong_);
    return status;
}

Status LevelDbReadOnlyEnv::NewRandomAccessFile(const std::string& name,
                                               leveldb::RandomAccessFile** file) {
    if (FilePtr written = Written(name)) {
        *file = new MemoryReader(std::move(written));
        return Status::OK();
    }
    if (!OnDisk(name)) return Status::NotFound(name);
    return target()->NewRandomAccessFile(name, file);
}

Status LevelDbReadOnlyEnv::NewMemoryFile(const std::string& name, const std::string& bytes,
                                         leveldb::WritableFile** file) {
    // Checking frozen_ and adding the file happen under one lock, so nothing gets in here once
    // Freeze has returned.
    const std::lock_guard lock(mutex_);
    if (frozen_) return Status::NotSupported("the store is read only", name);
    auto memory = std::make_shared<MemoryFile>();
    memory->bytes = bytes;
    // A file already under this name is replaced, not emptied: its open readers keep the old
    // bytes. With the erase below, a name is in written_ or in hidden_, never in both.
    written_[name] = memory;
    hidden_.erase(name);
    *file = new MemoryWriter(std::move(memory));
    return Status::OK();
}

Status LevelDbReadOnlyEnv::NewWritableFile(const std::string& name, leveldb::WritableFile** file) {
    return NewMemoryFile(name, {}, file);
}

// Starts the new memory file with a copy of the present contents, from memory or else from disk,
// so that what is appended follows them. A name found in neither starts empty.
Status LevelDbReadOnlyEnv::NewAppendableFile(const std::string& name,
                                             leveldb::WritableFile** file) {
    std::string bytes;
    if (FilePtr written = Written(name)) {
        const std::lock_guard lock(written->mutex);
        bytes = written->bytes;
    } else if (OnDisk(name)) {
        const Status status = ReadWholeFile(target(), name, bytes);
        if (!status.ok()) return status;
    }
    return NewMemoryFile(name, bytes, file);
}

bool LevelDbReadOnlyEnv::FileExists(const std::string& name) {
    return Written(name) != nullptr || OnDisk(name);
}

Status LevelDbReadOnlyEnv::GetChildren(const std::string& folder, std::vector<std::string>* names) {
    names->clear();
    std::vector<std::string> onDisk;
    const Status status = target()->GetChildren(folder, &onDisk);
    const std::lock_guard lock(mutex_);
    for (std::string& name : onDisk) {
        const std::string full = folder + "/" + name;
        // Names also in memory are left out here and added by the next loop, so each is listed
        // once. With CURRENT and 000003.log on disk, the log hidden, and CURRENT and 000005.ldb in
        // memory, the result is CURRENT and 000005.ldb.
        if (!hidden_.contains(full) && !written_.contains(full)) names->push_back(std::move(name));
    }
    for (const auto& [name, file] : written_) {
        if (IsIn(name, folder)) names->push_back(name.substr(folder.size() + 1));
    }
    // The disk's error counts only when there is nothing to list: a folder may have files in
    // memory alone.
    return names->empty() ? status : Status::OK();
}

Status LevelDbReadOnlyEnv::RemoveFile(const std::string& name) {
    // Asked before locking, because OnDisk takes mutex_ itself and a std::mutex cannot be locked
    // twice by one thread.
    const bool onDisk = OnDisk(name);
    const std::lock_guard lock(mutex_);
    const bool inMemory = written_.erase(name) > 0;
    // Needed even when a memory copy was erased: otherwise the disk's older file of that name
    // would show again.
    if (onDisk) hidden_.insert(name);
    return inMemory || onDisk ? Status::OK() : Status::NotFound(name);
}

// Reports success and leaves the disk alone, as RemoveDir does.
Status LevelDbReadOnlyEnv::CreateDir(const std::string&) {
    return Status::OK();
}

Status LevelDbReadOnlyEnv::RemoveDir(const std::string&) {
    return Status::OK();
}

Status LevelDbReadOnlyEnv::GetFileSize(const std::string& name, uint64_t* size) {
    if (FilePtr written = Written(name)) {
        const std::lock_guard lock(written->mutex);
        *size = written->bytes.size();
        return Status::OK();
    }
    if (!OnDisk(name)) return Status::NotFound(name);
    return target()->GetFileSize(name, size);
}

// Copies the contents to the new name in memory, then removes the old one. LevelDB replaces
// CURRENT this way, from a temporary file: the new CURRENT is then found in written_ before the
// one on disk, which keeps its contents.
Status LevelDbReadOnlyEnv::RenameFile(const std::string& from, const std::string& to) {
    std::string bytes;
    if (FilePtr written = Written(from)) {
        const std::lock_guard lock(written->mutex);
        bytes = written->bytes;
    } else if (!OnDisk(from)) {
        return Status::NotFound(from);
    } else {
        const Status status = ReadWholeFile(target(), from, bytes);
        if (!status.ok()) return status;
    }
    {
        // The block ends the lock before RemoveFile, which takes mutex_ again.
        const std::lock_guard lock(mutex_);
        auto memory = std::make_shared<MemoryFile>();
        memory->bytes = std::move(bytes);
        written_[to] = std::move(memory);
        hidden_.erase(to);
    }
    return RemoveFile(from);
}

Status LevelDbReadOnlyEnv::LockFile(const std::string& name, leveldb::FileLock** lock) {
    // Every store a client made has its LOCK; one without it has no client to wait for, and
    // taking the lock would create the file.
    if (!target()->FileExists(name)) {
        *lock = new NoLock;
        return Status::OK();
    }
    Status status = target()->LockFile(name, lock);
    if (!status.ok()) {
        const std::lock_guard guard(mutex_);
        lockRefused_ = true;
    }
    return status;
}

// A NoLock was made here and is deleted here; a lock the target gave out has to go back to the
// target.
Status LevelDbReadOnlyEnv::UnlockFile(leveldb::FileLock* lock) {
    if (dynamic_cast<NoLock*>(lock) != nullptr) {
        delete lock;
        return Status::OK();
    }
    return target()->UnlockFile(lock);
}

// LevelDB's default environment would create a log file on disk for its messages; here they are
// dropped.
Status LevelDbReadOnlyEnv::NewLogger(const std::string&, leveldb::Logger** logger) {
    *logger = new NoLogger;
    return Status::OK();
}

}  // namespace vorlat
