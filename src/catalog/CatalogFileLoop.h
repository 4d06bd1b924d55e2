#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/CatalogFileOptions.h"
#include "catalog/CatalogFileReader.h"
#include "catalog/CatalogPieceReader.h"
#include "catalog/CatalogPieces.h"
#include "catalog/CatalogTexts.h"
#include "catalog/CsvIndex.h"
#include "platform/Cp1251.h"
#include "platform/ExtensionFilter.h"
#include "platform/LogSink.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"

namespace vorlat {

// Reads the catalogue files in order and hands the records that pass the extension and
// Filename filters to the collector, in file and line order. Shows "<number> <count> Load...
// <path>" for every file, numbering from firstFileNumber. A file without the needed columns
// ends the reading (log line, two beeps with a pause between them); a file that is not UTF-8 is
// logged and gives nothing. Ends at Stop after the current line.
//
// The files, or pieces of large ones, are read side by side on worker threads, each into a part
// of its own, while this thread waits, pumping messages, and takes the parts over in order. Its
// progress texts and pumps are those of reading line by line: the collector's kPumpsEveryLine
// pumps after every line, else " Load... j/L" is shown every thousandth line. With one thread
// the pieces are read here, straight into the result.
//
// Collector:
//   using Part = ...;  // the result's type, also what a piece is read into
//   Part& Result();
//   std::size_t Count(const Part&) const;
//   void Reserve(Part&, std::size_t records) const;
//   void AddRecord(Part&, const CatalogFileReader&) const;  // on any thread
//   void BeginFile(std::size_t k, std::size_t lines);       // before file k's records are taken
//   void Truncate(std::size_t records);                      // of the result
//   void Append(Part&& part, std::size_t records);           // to the result
//   static constexpr bool kPumpsEveryLine;
//   void StartFile(std::size_t k, std::size_t firstRecord);  // optional: where file k begins
template <class Collector>
class CatalogFileLoop {
public:
    using Part = typename Collector::Part;

    CatalogFileLoop(const std::vector<FilePath>& files, const CatalogFileOptions& options,
                    std::size_t firstFileNumber, LogSink& log, const bool& stopRequested,
                    Collector& collector)
        : files_(files),
          options_(options),
          firstFileNumber_(firstFileNumber),
          log_(log),
          stopRequested_(stopRequested),
          collector_(collector),
          pieces_(PlanCatalogPieces(files, options.pieceBytes)),
          slots_(pieces_.size()),
          firstPiece_(files.size() + 1, pieces_.size()),
          bytesFrom_(files.size() + 1, 0) {
        for (std::size_t p = pieces_.size(); p-- > 0;) firstPiece_[pieces_[p].file] = p;
        for (std::size_t k = files.size(); k-- > 0;) {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(files[k].Native(), error);
            bytesFrom_[k] = bytesFrom_[k + 1] + (error ? 0 : size);
        }
        const std::size_t threads = CatalogThreadCount(options.threads);
        if (threads > 1)
            for (std::size_t t = 0; t < threads && t < pieces_.size(); ++t)
                workers_.emplace_back([this] { Work(); });
    }

    ~CatalogFileLoop() {
        cancel_.store(true);
        for (std::thread& worker : workers_) worker.join();
    }

    CatalogFileLoop(const CatalogFileLoop&) = delete;
    CatalogFileLoop& operator=(const CatalogFileLoop&) = delete;

    void Run() {
        const FractionScope bar;
        const std::string fileCount = std::to_string(files_.size());
        for (std::size_t k = 0; k < files_.size(); ++k) {
            const FilePath& file = files_[k];
            ShowProgress(std::to_string(k + firstFileNumber_) + " " + fileCount + " Load... " +
                         file.Text());
            lastPump_ = std::chrono::steady_clock::now();
            CsvColumnMap map;
            if (!ReadCsvHeader(file, map)) {
                cancel_.store(true);
                log_.Add(catalog_texts::kNoNeededFields + file.Text());
                SystemBeep();
                PauseMs(2000);
                SystemBeep();
                return;
            }
            fileStart_ = collector_.Count(collector_.Result());
            if constexpr (requires { collector_.StartFile(k, fileStart_); })
                collector_.StartFile(k, fileStart_);
            shownStep_ = 0;
            const std::size_t read = stopRequested_ ? 0 : ReadPiecesOf(k);
            if (read != kAllRead || stopRequested_) {
                cancel_.store(true);
                if (read > 0 && read != kAllRead) {
                    // Stopped at a step shown while the file was read: the lines up to it stay.
                    WaitForPiecesOf(k);
                    Take(k, read);
                    return;
                }
                // Stopped as the file began: its first line is still taken, as read alone.
                collector_.Truncate(fileStart_);
                TakeFirstLine(file, map);
                return;
            }
            if (!TakeFile(k)) {
                cancel_.store(true);
                return;
            }
            ShowBytesDone(bytesFrom_[0] - bytesFrom_[k + 1]);
        }
    }

private:
    struct Slot {
        Part part;
        PieceOutcome outcome;
        bool done = false;
        std::atomic<std::size_t> lines{0};     // read so far, for the progress texts
        std::atomic<std::uint64_t> offset{0};  // the file offset reached
    };

    static constexpr std::size_t kAllRead = static_cast<std::size_t>(-1);

    bool Due() const {
        return std::chrono::steady_clock::now() - lastPump_ >= std::chrono::milliseconds(15);
    }

    void Work() {
        for (;;) {
            if (cancel_.load(std::memory_order_relaxed)) return;
            const std::size_t p = next_.fetch_add(1);
            if (p >= pieces_.size()) return;
            Slot& slot = slots_[p];
            const CatalogPiece& piece = pieces_[p];
            ReadCatalogPiece(
                piece, files_[piece.file], options_, collector_, slot.part,
                std::min(piece.end, bytesFrom_[piece.file] - bytesFrom_[piece.file + 1]) -
                    piece.begin,
                [this, &slot](std::size_t lines, std::uint64_t offset) {
                    slot.offset.store(offset, std::memory_order_relaxed);
                    slot.lines.store(lines, std::memory_order_relaxed);
                    return !cancel_.load(std::memory_order_relaxed);
                },
                slot.outcome);
            {
                const std::lock_guard lock(mutex_);
                slot.done = true;
            }
            done_.notify_all();
        }
    }

    // Has every piece of file k read, here or by the workers, pumping meanwhile and showing the
    // steps of the lines read so far. kAllRead when done; when Stop was pressed first, the step
    // shown last, 0 for none.
    std::size_t ReadPiecesOf(std::size_t k) {
        if (workers_.empty()) {
            std::size_t before = 0;  // lines of the file's pieces read already
            for (std::size_t p = firstPiece_[k]; p < firstPiece_[k + 1]; ++p) {
                // Read straight into the result, which takes the files after this one too.
                const std::uint64_t ahead =
                    bytesFrom_[k] - std::min(pieces_[p].begin, bytesFrom_[k]);
                ReadCatalogPiece(
                    pieces_[p], files_[k], options_, collector_, collector_.Result(), ahead,
                    [this, k, before](std::size_t lines, std::uint64_t offset) {
                        // Not before the first lines: opening the file is no reason to pump.
                        if (lines > 0 && Due()) ShowReadSoFar(k, before + lines, offset);
                        return !stopRequested_;
                    },
                    slots_[p].outcome);
                const PieceOutcome& outcome = slots_[p].outcome;
                if (outcome.aborted) return shownStep_;
                if (outcome.error || outcome.notUtf8 || outcome.shortLine > 0) break;
                before += outcome.lines;
            }
            return kAllRead;
        }
        std::unique_lock lock(mutex_);
        for (std::size_t p = firstPiece_[k]; p < firstPiece_[k + 1]; ++p) {
            while (!slots_[p].done) {
                done_.wait_for(lock, std::chrono::milliseconds(5));
                if (slots_[p].done || !Due()) continue;
                // The lines read in order: the pieces done whole, then the one being read.
                std::size_t lines = 0;
                std::uint64_t offset = 0;
                for (std::size_t q = firstPiece_[k]; q < firstPiece_[k + 1]; ++q) {
                    const Slot& slot = slots_[q];
                    if (!slot.done) {
                        lines += slot.lines.load(std::memory_order_relaxed);
                        offset = slot.offset.load(std::memory_order_relaxed);
                        break;
                    }
                    const PieceOutcome& outcome = slot.outcome;
                    if (outcome.error || outcome.notUtf8 || outcome.shortLine > 0) break;
                    lines += outcome.lines;
                }
                lock.unlock();
                ShowReadSoFar(k, lines, offset);
                lock.lock();
                if (stopRequested_) return shownStep_;
            }
        }
        return kAllRead;
    }

    // Waits for the workers to leave the pieces of file k they took; the others stay untouched.
    void WaitForPiecesOf(std::size_t k) {
        if (workers_.empty()) return;
        std::unique_lock lock(mutex_);
        const std::size_t taken = std::min(firstPiece_[k + 1], next_.load());
        for (std::size_t p = firstPiece_[k]; p < taken; ++p)
            done_.wait(lock, [&] { return slots_[p].done; });
    }

    // While a file is read: its last thousandth line read so far, counted at the size of the
    // file from the bytes read (the true count follows once it is read), or a pump.
    void ShowReadSoFar(std::size_t k, std::size_t lines, std::uint64_t offset) {
        ShowBytesDone(bytesFrom_[0] - bytesFrom_[k] + offset);
        const std::size_t step = lines / 1000 * 1000;
        if (!Collector::kPumpsEveryLine && step > shownStep_ && offset > 0) {
            const double fileBytes = static_cast<double>(bytesFrom_[k] - bytesFrom_[k + 1]);
            const auto estimate = static_cast<std::size_t>(static_cast<double>(lines) * fileBytes /
                                                           static_cast<double>(offset));
            shownStep_ = step;
            ShowLoadStep(step, std::to_string(std::max(estimate, lines) + 1));
        } else {
            ProcessMessages();
        }
        lastPump_ = std::chrono::steady_clock::now();
    }

    // The bytes of all the files read in order so far; a piece not yet begun reports no offset,
    // which must not move the bar back.
    void ShowBytesDone(std::uint64_t bytes) {
        bytesShown_ = std::max(bytesShown_, bytes);
        ShowFraction(bytesShown_, bytesFrom_[0]);
    }

    // Takes file k's records as reading it line by line would, with its texts and pumps. False
    // when the reading ends here (Stop).
    bool TakeFile(std::size_t k) {
        const std::size_t first = firstPiece_[k], last = firstPiece_[k + 1];
        std::size_t lines = 0;
        std::size_t errorAt = 0;  // the file's first data line that fails, 0 for none
        std::size_t errorPiece = last;
        bool notUtf8 = false;
        // As a reading from the start meets them: nothing after a read error is seen, and a
        // text that is not UTF-8 anywhere after a short line makes the file one without lines.
        for (std::size_t p = first; p < last; ++p) {
            const PieceOutcome& outcome = slots_[p].outcome;
            if (outcome.error) {
                if (errorAt == 0) {
                    errorAt = lines + 1;
                    errorPiece = p;
                }
                break;
            }
            if (outcome.notUtf8 || outcome.badHeader) {
                notUtf8 = true;
                break;
            }
            if (errorAt == 0 && outcome.shortLine > 0) {
                errorAt = lines + outcome.shortLine;
                errorPiece = p;
            }
            lines += outcome.lines;
        }
        if (notUtf8) {
            collector_.Truncate(fileStart_);
            Release(k);
            log_.Add(catalog_texts::kFileNotUtf8 + files_[k].Text());
            return true;
        }
        const std::size_t fileLines = lines + 1;  // with the header
        // Read here, the file's records are in the result already, with room made as they came.
        if (!workers_.empty()) collector_.BeginFile(k, fileLines);
        const std::size_t limit = errorAt > 0 ? errorAt - 1 : lines;
        std::size_t stopAt =
            Collector::kPumpsEveryLine ? PumpEveryLine(limit) : ShowSteps(limit, fileLines);
        lastPump_ = std::chrono::steady_clock::now();
        if (errorAt > 0 && (stopAt == 0 || stopAt >= errorAt)) {
            const PieceOutcome& failed = slots_[errorPiece].outcome;
            if (failed.error) std::rethrow_exception(failed.error);
            CatalogFileReader::ThrowTooFewFields(errorAt + 1, files_[k].Text());
        }
        if (stopAt > lines) stopAt = lines;
        Take(k, stopAt > 0 ? stopAt : lines);
        Release(k);
        return stopAt == 0;
    }

    void Release(std::size_t k) {
        for (std::size_t p = firstPiece_[k]; p < firstPiece_[k + 1]; ++p) slots_[p].part = Part();
    }

    // " Load... j+1/L" every thousandth line up to limit; the line after which Stop was seen,
    // 0 if it was not.
    std::size_t ShowSteps(std::size_t limit, std::size_t fileLines) {
        const std::string count = std::to_string(fileLines);
        for (std::size_t j = 1000; j <= limit; j += 1000) {
            ShowLoadStep(j, count);
            if (stopRequested_) return j;
        }
        return 0;
    }

    // A pump after every line up to limit; Stop seen after one line still takes the next.
    std::size_t PumpEveryLine(std::size_t limit) {
        for (std::size_t j = 1; j <= limit; ++j) {
            if (stopRequested_) return j;
            ProcessMessages();
        }
        return stopRequested_ ? limit + 1 : 0;
    }

    // The records of file k's first count lines into the result.
    void Take(std::size_t k, std::size_t count) {
        if (workers_.empty()) {
            std::size_t records = fileStart_;
            for (std::size_t p = firstPiece_[k]; p < firstPiece_[k + 1] && count > 0; ++p) {
                const PieceOutcome& outcome = slots_[p].outcome;
                const std::size_t n = std::min(count, outcome.lines);
                records += outcome.RecordsIn(n);
                count -= n;
            }
            collector_.Truncate(records);
            return;
        }
        for (std::size_t p = firstPiece_[k]; p < firstPiece_[k + 1] && count > 0; ++p) {
            Slot& slot = slots_[p];
            const std::size_t n = std::min(count, slot.outcome.lines);
            const std::size_t records = slot.outcome.RecordsIn(n);
            if (records > 0) collector_.Append(std::move(slot.part), records);
            count -= n;
        }
    }

    // The first line of a file read on its own, as a stop right at the file's start leaves it.
    void TakeFirstLine(const FilePath& file, const CsvColumnMap& map) {
        using Line = CatalogFileReader::Line;
        CatalogFileReader reader(file, map, options_.utf8ToAnsi);
        Line line = reader.Next();
        if (line == Line::TooFewFields) {
            if (!options_.utf8ToAnsi || reader.RestIsValidUtf8())
                CatalogFileReader::ThrowTooFewFields(reader.LineNumber(), file.Text());
            line = Line::NotUtf8;
        }
        if (line == Line::NotUtf8) {
            log_.Add(catalog_texts::kFileNotUtf8 + file.Text());
            return;
        }
        ExtensionFilter extensions(options_.extensions);
        if (line == Line::Record &&
            extensions.Passes(reader.Field(CatalogColumn::Extension), options_.utf8ToAnsi) &&
            (!options_.requireFilename || !Trim(reader.Field(CatalogColumn::Filename)).empty()))
            collector_.AddRecord(collector_.Result(), reader);
    }

    const std::vector<FilePath>& files_;
    const CatalogFileOptions& options_;
    const std::size_t firstFileNumber_;
    LogSink& log_;
    const bool& stopRequested_;
    Collector& collector_;
    const std::vector<CatalogPiece> pieces_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> firstPiece_;   // per file, and the count past the last
    std::vector<std::uint64_t> bytesFrom_;  // bytes of file k and the files after it
    std::size_t fileStart_ = 0;             // the result's records before the current file
    std::size_t shownStep_ = 0;             // the last step shown while the file was read
    std::uint64_t bytesShown_ = 0;          // the bar's bytes done
    std::chrono::steady_clock::time_point lastPump_{};
    std::mutex mutex_;
    std::condition_variable done_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> cancel_{false};
    std::vector<std::thread> workers_;  // last: they start once everything else is set
};

template <class Collector>
void ReadCatalogFiles(const std::vector<FilePath>& files, const CatalogFileOptions& options,
                      std::size_t firstFileNumber, LogSink& log, const bool& stopRequested,
                      Collector& collector) {
    CatalogFileLoop<Collector>(files, options, firstFileNumber, log, stopRequested, collector)
        .Run();
}

}  // namespace vorlat
