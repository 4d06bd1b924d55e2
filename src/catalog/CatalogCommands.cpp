/*
 * Searches the catalogue, narrows the rows found and prints the details of one row. SearchCatalog
 * fills the rows from whole columns of search texts, while SearchInFound and FilterByLocalFiles
 * mark the rows to keep and drop the others in one Retain at the end. AddDetailLines only reads
 * the rows.
 */
#include "catalog/CatalogCommands.h"

#include <algorithm>
#include <cstdint>

#include "catalog/CatalogLists.h"
#include "catalog/RecordScanner.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "platform/RootFolders.h"
#include "search/SearchExpression.h"
#include "search/SearchTexts.h"

namespace vorlat {
namespace {

// One byte per record: whether the pattern occurs in its search text.
std::vector<std::uint8_t> RecordsWith(const CatalogLists& catalog, const std::string& pattern) {
    std::vector<std::uint8_t> marks(catalog.Count(), 0);
    MarkEntriesWith(catalog.LgSearchTexts, pattern, marks);
    return marks;
}

// The root folders are tried only when the row's own local file does not exist.
bool HasLocalFile(const ResultRows& rows, std::size_t row,
                  const std::vector<std::string>& rootFolders) {
    return FileExists(LocalFileOf(rows, row)) ||
           ExistsUnderRootFolder(rows.Text(row, kColumnNameFiles), rootFolders);
}

}  // namespace

void SearchCatalog(const CatalogLists& catalog, std::string_view expression, ResultRows& rows) {
    rows.Clear();
    // Only the expression is upper-cased here; the catalogue's search texts are compared as
    // stored, so they must be in upper case already.
    const ParsedExpression parsed(UpperCase(expression));
    const std::size_t n = catalog.Count();
    // Whole columns at a time, a pattern at a time: one alternative that occurs decides; else
    // every condition must hold.
    std::vector<std::uint8_t> anyAlternative(n, 0);
    for (const std::string& alternative : parsed.Alternatives())
        MarkEntriesWith(catalog.LgSearchTexts, alternative, anyAlternative);
    // Words that must occur first: they leave few records, and once few are left the other
    // conditions are tested on those records alone rather than on the whole column.
    std::vector<ParsedExpression::Condition> conditions = parsed.Conditions();
    // Stable, so conditions of the same kind keep the order they were written in.
    std::stable_partition(conditions.begin(), conditions.end(),
                          [](const auto& c) { return c.mustOccur; });
    // Every record starts as a match and drops out at the first condition it fails.
    std::vector<std::uint8_t> all(n, 1);
    std::size_t alive = n;
    for (const auto& condition : conditions) {
        // With 8000 records the switch comes once fewer than 1000 are left. Below 8 records n / 8
        // is 0, so the whole column is always scanned.
        if (alive < n / 8) {
            alive = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (!all[i]) continue;
                // Comparing with mustOccur serves both kinds: a wanted pattern must be found, an
                // excluded one must not.
                all[i] = Occurs(condition.pattern, catalog.LgSearchTexts[i]) == condition.mustOccur;
                alive += all[i];
            }
            continue;
        }
        const std::vector<std::uint8_t> occurs = RecordsWith(catalog, condition.pattern);
        alive = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // An excluded pattern that occurs gives 1 == 0, hence 0, and the record is out for
            // good, since &= never sets a mark again.
            all[i] &= static_cast<std::uint8_t>(occurs[i] == (condition.mustOccur ? 1 : 0));
            alive += all[i];
        }
    }
    std::size_t found = 0;
    // Counted first so that the rows are reserved once at their final number. The marks are 0 or
    // 1, so a record that matches both ways still counts once.
    for (std::size_t i = 0; i < n; ++i) found += anyAlternative[i] | all[i];
    rows.Reserve(found);
    for (std::size_t i = 0; i < n; ++i)
        if (anyAlternative[i] | all[i]) rows.AddRecord(static_cast<std::uint32_t>(i));
    const std::string count = std::to_string(n);
    ShowProgress(count + search_texts::kOf + count + search_texts::kFound + std::to_string(found));
}

void SearchInFound(std::string_view expression, ResultRows& rows) {
    const ParsedExpression parsed(UpperCase(expression));
    const std::size_t count = rows.Size();
    // Built once as "/250" for 250 rows; each step only puts its own number in front, from "1/250"
    // on.
    const std::string total = std::to_string(count).insert(0, 1, '/');
    std::vector<std::uint8_t> keep(count, 0);
    std::string title;
    for (std::size_t i = 0; i < count; ++i) {
        // The title is copied because upper-casing changes it in place and the row must keep its
        // own spelling; one buffer serves all rows.
        title.assign(rows.Text(i, kColumnFind));
        UpperCaseInPlace(title);
        keep[i] = parsed.Matches(title) ? 1 : 0;
        ShowProgress(std::to_string(i + 1) + total);
    }
    // Rows go only after the loop, so index i means the same row in keep and in rows throughout.
    rows.Retain(keep);
}

void FilterByLocalFiles(bool wish, const std::vector<std::string>& rootFolders, ResultRows& rows) {
    const std::size_t count = rows.Size();
    const std::string total = std::to_string(count).insert(0, 1, '/');
    std::vector<std::uint8_t> keep(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // With wish false the same comparison keeps the rows for which no file was found.
        keep[i] = HasLocalFile(rows, i, rootFolders) == wish ? 1 : 0;
        ShowProgress(std::to_string(i + 1) + total);
    }
    rows.Retain(keep);
}

// Title and file name each choose between two encodings: an original name goes out through
// AddUtf8, the row's own columns through Add. A row without an original name shows its file name
// column instead.
void AddDetailLines(const ResultRows& rows, std::size_t row, LogSink& memo) {
    // A shared file's name as the index writes it, with what 1251 lacks.
    const std::string_view original = rows.OriginalName(row);
    if (rows.TitleIsOriginalName(row))
        memo.AddUtf8(WithoutDrive(original));
    else
        memo.Add(rows.Text(row, kColumnFind));
    if (!original.empty())
        memo.AddUtf8(original);
    else
        memo.Add(rows.Text(row, kColumnNameFiles));
    memo.Add("MD5:" + std::string(rows.Text(row, kColumnMD5)));
    memo.Add("TTH:" + std::string(rows.Text(row, kColumnTTH)));
    memo.Add("Size:" + std::string(rows.Text(row, kColumnSize)));
}

}  // namespace vorlat
