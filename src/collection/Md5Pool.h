#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FolderListing.h"
#include "platform/Md5.h"

namespace vorlat {

// What hashing one file gave.
struct HashOutcome {
    enum class Kind : std::uint8_t { NotRun, Done, Changed, Failed };
    Kind kind = Kind::NotRun;
    Md5Digest digest{};
};

// Hashes files on worker threads, one file a worker at a time, reading large blocks, while the
// caller's thread waits and shows progress. Stop ends every worker within one block.
class Md5Pool {
public:
    struct Job {
        std::filesystem::path path;
        FileStamp stamp;  // as the folder listing gave it
    };
    // job(i) is asked on a worker thread and must only read shared data.
    Md5Pool(std::size_t jobs, std::function<Job(std::size_t)> job, std::size_t threads);
    ~Md5Pool();
    Md5Pool(const Md5Pool&) = delete;
    Md5Pool& operator=(const Md5Pool&) = delete;

    // Waits until every job is done or the time has passed; true when all are done.
    bool Wait(std::chrono::milliseconds time);
    void Stop();
    // Waits for the workers to end.
    void Join();

    std::size_t FilesDone() const { return filesDone_.load(); }
    std::uint64_t BytesRead() const { return bytesRead_.load(); }
    // After Join: the outcome of every job, and why a failed one failed (1251).
    const std::vector<HashOutcome>& Outcomes() const { return outcomes_; }
    const std::string& ErrorOf(std::size_t job) const;

private:
    void Work();
    HashOutcome Hash(const Job& job, std::vector<char>& buffer, std::string& error);

    std::function<Job(std::size_t)> job_;
    std::vector<HashOutcome> outcomes_;
    std::vector<std::string> errors_;  // per job, filled only for failures
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> filesDone_{0};
    std::atomic<std::uint64_t> bytesRead_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    std::size_t running_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace vorlat
