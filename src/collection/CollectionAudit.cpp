/*
 * Runs the audit in passes over one shared AuditResult: load the catalogue, plan the map cells,
 * walk the roots, hash what needs it, count the cells, then write the outputs. The state byte of
 * each record carries the progress between passes: it starts as a RecordStep, the walk settles it
 * or marks it NeedsMd5, and hashing settles the marked ones. A stop ends the current pass and
 * skips the remaining checks, but the cells are still counted and the summary still written from
 * the states reached so far.
 */
#include "collection/CollectionAudit.h"

#include <chrono>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "catalog/CatalogFileOptions.h"
#include "catalog/CatalogPieces.h"
#include "collection/AuditOutputs.h"
#include "collection/AuditTexts.h"
#include "collection/Md5Cache.h"
#include "collection/Md5Pool.h"
#include "collection/RecordLookup.h"
#include "platform/AsciiText.h"
#include "platform/Cp1251.h"
#include "platform/Md5.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace vorlat {
namespace {

using namespace audit_texts;

// Final and Step put both enums into the same byte: a RecordStep begins at 0x80, far above the
// last AuditState, so the two cannot collide and IsFinal tells them apart.
std::uint8_t Final(AuditState state) {
    return static_cast<std::uint8_t>(state);
}
constexpr std::uint8_t Step(RecordStep step) {
    return static_cast<std::uint8_t>(step);
}

// One cell per layout folder of each collection, in folder order.
void PlanCells(AuditResult& result) {
    const AuditCatalog& catalog = result.catalog;
    std::vector<CoverageCell> cells;
    for (std::size_t r = 0; r < catalog.Count(); ++r) {
        std::uint64_t folder = 0;
        if (!LayoutFolder(catalog.fileNames[r], folder)) continue;
        const Collection collection = catalog.CollectionOf(r);
        // The index doubles as the set of folders already seen; the 0 is a placeholder until the
        // cells are sorted.
        if (result.cellIndex.emplace(CellKey(collection, folder), 0).second)
            cells.push_back({collection, folder, {}});
    }
    std::sort(cells.begin(), cells.end(), [](const CoverageCell& a, const CoverageCell& b) {
        return a.collection != b.collection ? a.collection < b.collection : a.folder < b.folder;
    });
    // Sorting moves the cells, so their final positions can be entered only now.
    for (std::size_t c = 0; c < cells.size(); ++c)
        result.cellIndex[CellKey(cells[c].collection, cells[c].folder)] = static_cast<int>(c);
    result.map.cells = std::move(cells);
}

// Counts from zero, so a second call does not double the numbers. Records outside every layout
// folder appear in no cell.
void CountCells(AuditResult& result) {
    for (CoverageCell& cell : result.map.cells) cell.counts = {};
    for (std::size_t r = 0; r < result.Records(); ++r) {
        // Steps such as Unlocated or NeedsMd5 are 0x80 and above and would index past the seven
        // counts.
        if (!IsFinal(result.states[r])) continue;
        const int cell = result.CellOf(r);
        if (cell >= 0) ++result.map.cells[static_cast<std::size_t>(cell)].counts[result.states[r]];
    }
    for (const StrayFile& stray : result.strays)
        if (stray.cell >= 0)
            ++result.map.cells[static_cast<std::size_t>(stray.cell)]
                  .counts[static_cast<std::size_t>(AuditState::NotInCatalogue)];
    result.map.stopped = result.stopped;
}

// Lists every folder under the roots once and gives the records found their state.
class RootWalk {
public:
    RootWalk(AuditResult& result, bool checkMd5, LogSink& log, bool& stopRequested)
        : result_(result),
          lookup_(result.catalog.fileNames),
          checkMd5_(checkMd5),
          log_(log),
          stopRequested_(stopRequested) {}

    // False when stopped.
    bool Run() {
        // Root numbers are kept in one byte and 0xFF means no root, so roots 0 to 254 are walked.
        for (std::size_t root = 0; root < result_.roots.size() && root < kNoRoot; ++root)
            if (!WalkRoot(root)) return false;
        // A record is missing only once every root has been walked; after a stop this is not
        // reached and the rest stay Unlocated. Records without a Filename have their own step and
        // are left alone.
        for (std::uint8_t& state : result_.states)
            if (state == Step(RecordStep::Unlocated)) state = Final(AuditState::Missing);
        return true;
    }

private:
    // Walks one root with a stack of relative folder names instead of recursion; the empty string
    // stands for the root itself. False means stopped.
    bool WalkRoot(std::size_t root) {
        const FilePath& top = result_.roots[root];
        // A blank root is passed over but still has its number, so rootOf matches the positions in
        // roots.
        if (top.Empty()) return true;
        std::vector<std::string> pending{std::string()};
        std::vector<FolderEntry> entries;
        std::string error;
        while (!pending.empty()) {
            const std::string relative = std::move(pending.back());
            pending.pop_back();
            std::filesystem::path folder =
                relative.empty() ? top.Native() : top.Native() / PathFromUtf8(relative);
            folder.make_preferred();
            ++folders_;
            ShowProgress(kAudit + kFolder + std::to_string(folders_) + ": " +
                         FilePath::FromNative(folder).Text());
            if (stopRequested_) return false;
            if (!ListFolder(folder, entries, error)) {
                log_.Add(kRootUnreadable + FilePath::FromNative(folder).Text() + " (" + error +
                         ")");
                // A folder that cannot be listed does not end the walk; its records stay Unlocated
                // and may still turn up under a later root.
                continue;
            }
            TakeFolder(root, relative, entries, pending);
        }
        return true;
    }

    // Handles one folder in two passes, because a control file may be listed after the file it
    // belongs to. Subfolders are pushed on pending for WalkRoot to visit later.
    void TakeFolder(std::size_t root, const std::string& relative,
                    const std::vector<FolderEntry>& entries, std::vector<std::string>& pending) {
        unfinished_.clear();
        for (const FolderEntry& entry : entries) {
            const std::string lower = ascii::ToLower(entry.name);
            // "Book.pdf.aria2" enters "book.pdf". The length test keeps a file named just ".aria2"
            // from entering an empty name.
            if (entry.isFile && lower.size() > 6 && lower.ends_with(".aria2"))
                unfinished_.insert(lower.substr(0, lower.size() - 6));
        }
        std::string path;
        for (const FolderEntry& entry : entries) {
            // Dot-files and dot-folders are the system's or other programs' own.
            if (entry.name.empty() || entry.name.front() == '.') continue;
            path = relative.empty() ? entry.name : relative + "/" + entry.name;
            if (entry.isFolder) {
                pending.push_back(path);
                continue;
            }
            if (!entry.isFile) continue;
            const std::string lower = ascii::ToLower(entry.name);
            // Control files are neither records nor strays.
            if (lower.ends_with(".aria2")) continue;
            bool named = false;
            // Several records may name the same file, and each one still Unlocated gets its state
            // from it. A record found under an earlier root keeps that result, yet the file counts
            // as named, so a second copy in a later root is not a stray.
            lookup_.ForEach(path, [&](std::uint32_t record) {
                named = true;
                if (result_.states[record] == Step(RecordStep::Unlocated))
                    Locate(record, root, path, entry, unfinished_.count(lower) > 0);
            });
            if (!named) AddStray(root, path, entry);
        }
    }

    // Settles a record from the folder listing alone, without opening the file. The order of the
    // tests decides the state when more than one fits.
    void Locate(std::uint32_t record, std::size_t root, const std::string& path,
                const FolderEntry& entry, bool unfinished) {
        const AuditCatalog& catalog = result_.catalog;
        result_.rootOf[record] = static_cast<std::uint8_t>(root);
        result_.stamps[record] = entry.stamp;
        // Noted so that PathOf gives the name as the disk has it, which matters where file names
        // are case-sensitive.
        if (catalog.fileNames[record] != path) result_.namesOnDisk[record] = path;
        std::uint8_t& state = result_.states[record];
        Md5Digest digest{};
        // Tested before the size, since aria2 can reserve a file's full length before its content
        // has arrived.
        if (unfinished) {
            state = Final(AuditState::Unfinished);
        } else if (!entry.readable) {
            state = Final(AuditState::Unreadable);
            result_.findings[record] = kNotPermitted.Str();
        } else if (catalog.sizes[record] != entry.stamp.size) {
            // A file of the wrong size is never hashed, as its content cannot match.
            state = Final(AuditState::WrongSize);
        } else if (checkMd5_ && ParseMd5Hex(catalog.md5s[record], digest)) {
            // A catalogue MD5 that does not parse leaves nothing to compare with, so such a record
            // falls through and is held on its size alone.
            state = Step(RecordStep::NeedsMd5);
        } else {
            state = Final(AuditState::Held);
        }
    }

    void AddStray(std::size_t root, const std::string& path, const FolderEntry& entry) {
        // The cell is -1 when the catalogue has no record in that folder, because PlanCells made
        // no cell for it.
        StrayFile stray{result_.roots[root].Native() / PathFromUtf8(path), entry.stamp.size,
                        result_.CellOfPath(path)};
        stray.path.make_preferred();
        result_.strays.push_back(std::move(stray));
    }

    AuditResult& result_;
    RecordLookup lookup_;
    const bool checkMd5_;
    LogSink& log_;
    bool& stopRequested_;
    std::unordered_set<std::string> unfinished_;  // of the folder at hand, lower case
    std::size_t folders_ = 0;
};

// Builds the progress line. With 250 of 1000 MB read in 10 seconds the rate is 25 MB/s, and the
// 750 MB left give 30 seconds.
std::string HashProgress(std::size_t filesDone, std::size_t files, std::uint64_t bytesDone,
                         std::uint64_t bytes, double seconds) {
    constexpr std::uint64_t kMb = 1 << 20;
    std::string text = kAudit + GroupedNumber(filesDone) + " / " + GroupedNumber(files) + kFiles +
                       GroupedNumber(bytesDone / kMb) + " / " + GroupedNumber(bytes / kMb) + " MB";
    // The rate is left out during the first second and until something is read, which also keeps
    // the division for the time left away from zero.
    if (seconds >= 1 && bytesDone > 0) {
        const double rate = static_cast<double>(bytesDone) / seconds;
        text += ", " + GroupedNumber(static_cast<std::uint64_t>(rate / kMb)) + " MB/s";
        // The total comes from the sizes seen in the walk; the min keeps the unsigned difference
        // from wrapping if more has been read than that.
        text += kLeft + Duration(static_cast<std::uint64_t>(
                            static_cast<double>(bytes - std::min(bytes, bytesDone)) / rate));
    }
    return text;
}

// Hashes the files found with the right size, those unchanged since the cache took them from
// the cache. False when stopped.
bool HashFiles(const AuditOptions& options, AuditResult& result, LogSink& log,
               bool& stopRequested) {
    Md5Cache cache;
    // A damaged cache is only reported: the audit goes on with an empty one and hashes everything
    // again.
    if (!options.cacheFile.Empty() && !cache.Read(options.cacheFile))
        log.Add(kCacheDamaged + options.cacheFile.Text());
    // Shared by cached and fresh digests, so both lead to the same states and findings.
    const auto compare = [&](std::uint32_t record, const Md5Digest& found) {
        Md5Digest expected{};
        // The result needs no test, since Locate marks a record NeedsMd5 only after this same text
        // has parsed.
        ParseMd5Hex(result.catalog.md5s[record], expected);
        if (found == expected) {
            result.states[record] = Final(AuditState::Held);
        } else {
            result.states[record] = Final(AuditState::Damaged);
            result.findings[record] = Md5Hex(found);
        }
    };
    std::vector<std::uint32_t> pending;
    std::uint64_t bytes = 0;
    for (std::size_t r = 0; r < result.Records(); ++r) {
        if (result.states[r] != Step(RecordStep::NeedsMd5)) continue;
        const auto record = static_cast<std::uint32_t>(r);
        Md5Digest digest{};
        // A hit needs the same path and the same stamp as the walk saw; it also marks the entry as
        // seen, which keeps it when the cache is written.
        if (cache.Find(Utf8Path(result.PathOf(r)), result.stamps[r], digest)) {
            compare(record, digest);
            ++result.filesFromCache;
            continue;
        }
        pending.push_back(record);
        bytes += result.stamps[r].size;
    }
    // The totals are shown at once, and a Stop before the first file reads none.
    ShowProgress(HashProgress(0, pending.size(), 0, bytes, 0));
    if (stopRequested) pending.clear();
    const FractionScope bar;
    const auto started = std::chrono::steady_clock::now();
    Md5Pool pool(
        pending.size(),
        [&](std::size_t i) {
            return Md5Pool::Job{result.PathOf(pending[i]), result.stamps[pending[i]]};
        },
        CatalogThreadCount(options.threads));
    // The pool hashes on its own threads while this loop shows progress and passes a stop on to
    // it.
    while (!pool.Wait(std::chrono::milliseconds(15))) {
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
        ShowProgress(HashProgress(pool.FilesDone(), pending.size(), pool.BytesRead(), bytes,
                                  seconds.count()));
        // Each file counts one unit beside its bytes, so empty files move the bar too.
        ShowFraction(pool.BytesRead() + pool.FilesDone(), bytes + pending.size());
        if (stopRequested) pool.Stop();
    }
    // The outcomes are read only after the threads have ended.
    pool.Join();
    result.bytesHashed = pool.BytesRead();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const std::uint32_t record = pending[i];
        // Outcome i belongs to pending[i], as the job callback above handed them out in that
        // order.
        const HashOutcome& outcome = pool.Outcomes()[i];
        switch (outcome.kind) {
            case HashOutcome::Kind::Done:
                compare(record, outcome.digest);
                // The digest is kept whether or not it matched, so an unchanged damaged file need
                // not be read again next time. Changed and failed files are not stored.
                cache.Put(Utf8Path(result.PathOf(record)), result.stamps[record], outcome.digest);
                break;
            case HashOutcome::Kind::Changed:
                result.states[record] = Final(AuditState::Unreadable);
                result.findings[record] = kChangedWhileRead.Str();
                break;
            case HashOutcome::Kind::Failed:
                result.states[record] = Final(AuditState::Unreadable);
                result.findings[record] = pool.ErrorOf(i);
                break;
            // The record stays NeedsMd5 and is left out of the cell counts.
            case HashOutcome::Kind::NotRun:
                break;
        }
    }
    // This runs after a stop too, so the hashes finished by then are not lost.
    if (!options.cacheFile.Empty()) {
        // Entries of files gone from the roots are dropped, unless a Stop left files unseen.
        std::vector<std::string> walked;
        for (const FilePath& root : result.roots)
            if (!root.Empty() && !stopRequested) walked.push_back(Utf8Path(root.Native() / ""));
        try {
            cache.Write(options.cacheFile, walked);
        } catch (const std::exception& error) {
            // A failed write costs only time on the next audit, so it is logged and the results
            // stand.
            log.Add(kCacheNotWritten + error.what());
        }
    }
    return !stopRequested;
}

}  // namespace

FilePath CollectionHeldPath(const std::string& hashFolder) {
    return FilePath(hashFolder) / kCollectionHeldName;
}

void RunCollectionAudit(const AuditOptions& options, AuditResult& result,
                        const OperationContext& context) {
    const ProgressScope progress(context);
    LogSink& log = context.Log();
    bool& stopRequested = context.StopRequested();
    log.Clear();
    stopRequested = false;
    // Results of an earlier audit are dropped first, so an exception further on cannot leave them
    // mixed with new ones.
    result = AuditResult();
    CatalogFileOptions catalogue;
    catalogue.csvFolder = options.csvFolder;
    catalogue.utf8ToAnsi = options.utf8ToAnsi;
    catalogue.threads = options.threads;
    result.catalogueFound = LoadAuditCatalog(catalogue, result.catalog, log, stopRequested);
    if (!result.catalogueFound) {
        log.Add(kNoCsvFiles + options.csvFolder);
        // The result stays empty and ended stays false.
        return;
    }
    // Blank entries keep their place as empty paths.
    for (const std::string& root : options.roots)
        result.roots.push_back(Trim(root).empty() ? FilePath() : FilePath(root));
    if (result.roots.empty()) log.Add(kNoRoots.Str());
    const std::size_t records = result.Records();
    // These three lists run parallel to the catalogue's records and must have full length before
    // the walk writes into them.
    result.states.assign(records, Step(RecordStep::Unlocated));
    for (std::size_t r = 0; r < records; ++r)
        if (result.catalog.fileNames[r].empty()) result.states[r] = Step(RecordStep::NoFilename);
    result.rootOf.assign(records, kNoRoot);
    result.stamps.assign(records, FileStamp{});
    // Must come before the walk, which looks up the cell of each stray file.
    PlanCells(result);

    // The short circuit keeps the order: a stop while loading skips the walk, and a stop in the
    // walk skips hashing and with it the cache.
    result.stopped = stopRequested ||
                     !RootWalk(result, options.checkMd5, log, stopRequested).Run() ||
                     (options.checkMd5 && !HashFiles(options, result, log, stopRequested));
    CountCells(result);
    result.ended = true;
    AddAuditSummary(result, log);
    // A partial audit knows only some of the held files, so the existing CollectionHeld.xml is
    // left as it is.
    if (result.stopped) {
        log.Add(kStopped.Str());
        return;
    }
    if (Trim(options.hashFolder).empty()) {
        log.Add(kNoHashFolder.Str());
        return;
    }
    FilePath folder(options.hashFolder);
    std::error_code error;
    // With an error code this call does not throw; a folder that could not be made shows up as the
    // failure of the write below.
    std::filesystem::create_directories(folder.Native(), error);
    const std::size_t held = WriteCollectionHeld(result, CollectionHeldPath(options.hashFolder));
    log.Add(kSkipsFiles + std::to_string(held) + kFilesHeldFile);
}

}  // namespace vorlat
