#include "share/ShareSourceLoad.h"

#include <cstdint>
#include <string>

#include "platform/Cp1251.h"
#include "platform/ExtensionFilter.h"
#include "platform/FastUtf8.h"
#include "platform/Progress.h"
#include "share/ShareLists.h"

namespace vorlat {

void LoadShareSource(ShareSource& source, std::string_view extensions, ShareLists& share,
                     std::string_view sourceName, LogSink* log) {
    ExtensionFilter filter(Trim(extensions));
    try {
        const std::uint64_t steps = source.CountSteps();
        const std::string total = std::to_string(steps);
        const FractionScope bar;
        std::uint64_t j = 0;
        const auto step = [&] {
            ShowLoadStep(j, total);
            // As seldom as the text: a share may have millions of entries.
            if (j % 1000 == 0) ShowFraction(j, steps);
            ++j;
        };
        // Buffers kept across the entries: a million of them need no allocation each.
        std::string name1251, original;
        const auto add = [&](std::string_view path, std::string_view tth) {
            std::string_view name = Trim(path);
            name1251.resize(name.size());
            const std::size_t length = ConvertUtf8ToCp1251(name, name1251.data());
            if (length == kNotUtf8) {
                // A name stored in another encoding: shown and used as far as it converts.
                name1251 = Utf8ToCp1251Lossy(name);
                original = Cp1251ToUtf8(name1251);
                name = original;
            } else {
                name1251.resize(length);
            }
            if (filter.Passes(ShareFileExtension(name1251))) share.Add(name1251, Trim(tth), name);
            step();
        };
        source.ForEachEntry(add, step);
    } catch (...) {
        share.Clear();
        throw;
    }
    share.SortTthIndex();
    if (log != nullptr && source.LeftOut() > 0) {
        log->AddUtf8("Share data \"" + Cp1251ToUtf8(sourceName) +
                     "\": " + std::to_string(source.LeftOut()) +
                     " entries left out (a name that is not valid, leads outside its folder or "
                     "is too long).");
    }
}

}  // namespace vorlat
