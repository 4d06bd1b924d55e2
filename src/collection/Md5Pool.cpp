/*
 * Hashes a fixed list of files on several threads, with an atomic counter as their queue. Each
 * worker takes the next index, asks for that job and writes to the outcome and error slots of that
 * index alone, so the two vectors need no lock while workers run. The mutex covers just the count
 * of running workers, on which Wait sleeps. A digest is kept only when the file's stamp equals the
 * listed one both before and after reading.
 */
#include "collection/Md5Pool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

Md5Pool::Md5Pool(std::size_t jobs, std::function<Job(std::size_t)> job, std::size_t threads)
    : job_(std::move(job)), outcomes_(jobs), errors_(jobs) {
    // Never more threads than jobs, and at least one: 8 threads for 3 jobs gives 3, 0 threads for
    // 3 jobs gives 1.
    const std::size_t count = std::max<std::size_t>(1, std::min(threads, jobs));
    // Set before the first thread starts, since a quick worker may already count it down.
    running_ = jobs == 0 ? 0 : count;
    if (jobs == 0) return;
    for (std::size_t t = 0; t < count; ++t) workers_.emplace_back([this] { Work(); });
}

Md5Pool::~Md5Pool() {
    // Without Stop first, Join would wait until the whole queue was hashed.
    Stop();
    Join();
}

bool Md5Pool::Wait(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    // After Stop this turns true as well, with jobs left at NotRun.
    return done_.wait_for(lock, time, [this] { return running_ == 0; });
}

void Md5Pool::Stop() {
    stop_.store(true);
}

void Md5Pool::Join() {
    for (std::thread& worker : workers_)
        if (worker.joinable()) worker.join();
}

const std::string& Md5Pool::ErrorOf(std::size_t job) const {
    return errors_[job];
}

void Md5Pool::Work() {
    std::vector<char> buffer(kBlockBytes);
    for (;;) {
        const std::size_t i = next_.fetch_add(1);
        if (i >= outcomes_.size() || stop_.load()) break;
        outcomes_[i] = Hash(job_(i), buffer, errors_[i]);
        if (outcomes_[i].kind != HashOutcome::Kind::NotRun) filesDone_.fetch_add(1);
    }
    std::lock_guard lock(mutex_);
    if (--running_ == 0) done_.notify_all();
}

HashOutcome Md5Pool::Hash(const Job& job, std::vector<char>& buffer, std::string& error) {
    HashOutcome outcome;
    try {
        const FilePath path = FilePath::FromNative(job.path);
        FileHandle file = OpenFileForReading(path);
        if (StampOfOpenFile(file.get()) != job.stamp) {
            outcome.kind = HashOutcome::Kind::Changed;
            return outcome;
        }
        Md5 md5;
        for (;;) {
            // Leaves the outcome at NotRun, so Work does not count a file broken off midway.
            if (stop_.load()) return outcome;
            const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
            if (got > 0) {
                md5.Update(buffer.data(), got);
                bytesRead_.fetch_add(got);
            }
            // A short read means the end or an error; a file of exactly one block needs a second
            // read, which gives 0 bytes.
            if (got < buffer.size()) {
                if (std::ferror(file.get())) ThrowReadError(path, errno);
                break;
            }
        }
        outcome.kind = StampOfOpenFile(file.get()) == job.stamp ? HashOutcome::Kind::Done
                                                                : HashOutcome::Kind::Changed;
        if (outcome.kind == HashOutcome::Kind::Done) outcome.digest = md5.Finish();
    } catch (const PlatformError& failure) {
        outcome.kind = HashOutcome::Kind::Failed;
        error = failure.what();
    } catch (const std::exception& failure) {
        outcome.kind = HashOutcome::Kind::Failed;
        error = failure.what();
    }
    return outcome;
}

}  // namespace vorlat
