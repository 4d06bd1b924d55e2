/*
 * Scans the whole share entry by entry and turns each match into a result row; the expression is
 * parsed once and tested against the upper-cased name and TTH.
 */
#include "share/ShareSearch.h"

#include "platform/Cp1251.h"
#include "platform/Progress.h"
#include "search/SearchExpression.h"
#include "search/SearchTexts.h"
#include "share/ShareLists.h"

namespace vorlat {

void SearchShare(const ShareLists& share, std::string_view expression, ResultRows& rows) {
    rows.Clear();
    const ParsedExpression parsed(UpperCase(expression));
    const std::size_t n = share.Count();
    std::size_t found = 0;
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text.assign(share.PrFileNames[i]);
        // The blank keeps the end of the name from running into the TTH.
        text += ' ';
        text += share.PrTTHs[i];
        UpperCaseInPlace(text);
        if (!parsed.Matches(text)) continue;
        const std::string name(share.PrFileNames[i]);
        rows.AddTexts({std::string(WithoutDrive(name)), name, "", std::string(share.PrTTHs[i]), ""},
                      share.OriginalName(i));
        ++found;
    }
    // The loop has no early exit, so the entries searched equal the total and count stands twice.
    const std::string count = std::to_string(n);
    ShowProgress(count + search_texts::kOf + count + search_texts::kFound + std::to_string(found));
}

}  // namespace vorlat
