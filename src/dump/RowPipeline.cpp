/*
 * Passes the parser's events to handler_ and moves rows between two threads. On the parser's
 * thread OnRow fills filling_ and Send queues it in ready_; on the other, TakeBatches hands the
 * rows to the handler and gives the emptied batch back through spare_. The queue, the flags and
 * failure_ are shared under mutex_, and changed_ wakes both sides. What the handler throws on the
 * thread is kept in failure_ and rethrown by Send, WaitUntilIdle or Finish.
 */
#include "dump/RowPipeline.h"

#include <system_error>

namespace vorlat {
namespace {

// Enough batches that neither side waits for the other at every batch; few enough that what
// waits stays about a megabyte.
constexpr std::size_t kBatchesWaiting = 4;

}  // namespace

RowPipeline::RowPipeline(TableRowHandler& handler, bool ownThread) : handler_(handler) {
    if (!ownThread) return;
    filling_ = std::make_unique<RowBatch>();
    // The thread puts batches back without allocating: it could not report the failure.
    spare_.reserve(kBatchesWaiting + 2);
    try {
        thread_ = std::thread([this] { TakeBatches(); });
    } catch (const std::system_error&) {
        // No thread to be had (a process at its limit): the rows are taken on this one.
        filling_.reset();
    }
}

// After Finish the thread is joined already and nothing is left to stop.
RowPipeline::~RowPipeline() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        dropping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RowPipeline::OnCreateTable(std::string_view table, const std::vector<std::string>& columns) {
    handler_.OnCreateTable(table, columns);
}

// target_ holds for the rows up to the next INSERT. A batched row keeps its own copy, so one batch
// can span several INSERTs.
SqlRowPlan RowPipeline::OnInsert(std::string_view table, const std::vector<std::string>& columns) {
    return handler_.PlanInsert(table, columns, target_);
}

void RowPipeline::OnRow(const std::vector<SqlValue>& slots) {
    if (!thread_.joinable()) {
        handler_.TakeRow(target_, slots);
        return;
    }
    std::size_t bytes = 0;
    for (const SqlValue& slot : slots) bytes += slot.text.size();
    if (bytes > RowBatch::kFullBytes) {
        // Waiting keeps the rows in order and keeps handler_ from taking rows on both threads at
        // once.
        WaitUntilIdle();
        handler_.TakeRow(target_, slots);
        return;
    }
    filling_->Add(target_, [&](std::string& out) { handler_.PrepareRow(target_, slots, out); });
    if (filling_->Full()) Send();
}

void RowPipeline::Finish() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        // The last batch does not wait for a place, so kBatchesWaiting + 1 can be queued here.
        if (!filling_->Empty() && !failure_) ready_.push_back(std::move(filling_));
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
    ThrowFailure();
}

void RowPipeline::Send() {
    std::unique_ptr<RowBatch> next;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ready_.size() < kBatchesWaiting || failure_; });
        // Thrown before filling_ is moved away, so that Finish can still look into it afterwards.
        ThrowFailure();
        ready_.push_back(std::move(filling_));
        if (!spare_.empty()) {
            next = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    changed_.notify_all();
    filling_ = next ? std::move(next) : std::make_unique<RowBatch>();
}

void RowPipeline::WaitUntilIdle() {
    if (!filling_->Empty()) Send();
    std::unique_lock lock(mutex_);
    // An empty ready_ is not enough: the batch popped last may still be in hand, which busy_
    // tells.
    changed_.wait(lock, [&] { return (ready_.empty() && !busy_) || failure_; });
    ThrowFailure();
}

void RowPipeline::ThrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
}

void RowPipeline::TakeBatches() {
    for (;;) {
        std::unique_ptr<RowBatch> batch;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !ready_.empty() || closing_ || dropping_; });
            // closing_ lets the queued batches be taken first; dropping_ leaves them.
            if (dropping_ || ready_.empty()) return;
            batch = std::move(ready_.front());
            ready_.pop_front();
            busy_ = true;
        }
        changed_.notify_all();
        try {
            batch->ForEachRow([this](int target, std::string_view prepared,
                                     bool near) { handler_.Foresee(target, prepared, near); },
                              [this](int target, std::string_view prepared) {
                                  handler_.TakePreparedRow(target, prepared);
                              });
            batch->Clear();
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            busy_ = false;
            changed_.notify_all();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            spare_.push_back(std::move(batch));
        }
        changed_.notify_all();
    }
}

}  // namespace vorlat
