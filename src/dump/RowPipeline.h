#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dump/RowBatch.h"
#include "dump/SqlDumpParser.h"
#include "dump/TableRowHandler.h"

// The parser's events handed to a TableRowHandler, the rows on a second thread when asked: the
// parse goes on while the rows before are joined and written. The rows wait, prepared, in a few
// batches of bounded size; a row too long for a batch is taken as it is where it comes, once the
// thread has taken every row before it, so that it is never copied.
namespace vorlat {

class RowPipeline final : public SqlDumpHandler {
public:
    RowPipeline(TableRowHandler& handler, bool ownThread);
    // Rows not taken yet are dropped, after the batch in hand.
    ~RowPipeline() override;
    RowPipeline(const RowPipeline&) = delete;
    RowPipeline& operator=(const RowPipeline&) = delete;

    void OnCreateTable(std::string_view table, const std::vector<std::string>& columns) override;
    SqlRowPlan OnInsert(std::string_view table, const std::vector<std::string>& columns) override;
    // Throws what the thread threw on a row before, as soon as it is known.
    void OnRow(const std::vector<SqlValue>& slots) override;

    // Waits until every row is taken and ends the thread; throws what it threw. Called after an
    // error of the parse too, since a row before it may have failed first.
    void Finish();

private:
    void TakeBatches();
    void Send();
    void WaitUntilIdle();
    void ThrowFailure();

    TableRowHandler& handler_;
    int target_ = -1;
    std::unique_ptr<RowBatch> filling_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<RowBatch>> ready_;
    std::vector<std::unique_ptr<RowBatch>> spare_;
    bool busy_ = false;     // the thread is taking a batch
    bool closing_ = false;  // no batch comes any more
    bool dropping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace vorlat
