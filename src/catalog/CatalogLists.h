#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextColumn.h"
#include "platform/TthIndex.h"
#include "search/ResultRows.h"

namespace vorlat {

// The catalogue held in memory: parallel columns, entry i of each describing record i (the
// record number is the position). LgTTHIndex holds the record numbers ordered by TTH, letter
// case ignored, for bisecting look-ups.
struct CatalogLists final : RecordTexts {
    TextColumn LgTitles;
    TextColumn LgFileNames;
    TextColumn LgMD5s;
    TextColumn LgTTHs;
    TextColumn LgSizes;
    TextColumn LgExts;
    TthIndex LgTTHIndex;
    // What a search looks at, upper-cased once at load: the title line, a blank, the MD5, a
    // blank and the TTH.
    TextColumn LgSearchTexts;

    struct Record {
        std::string_view title{};  // the title line
        std::string_view fileName{};
        std::string_view md5{};
        std::string_view tth{};
        std::string_view size{};
        std::string_view extension{};
    };

    std::size_t Count() const { return LgTitles.Size(); }
    bool Empty() const { return LgTitles.Empty(); }

    // Appends a record to every column and its number to LgTTHIndex, which stays unsorted
    // until SortTthIndex.
    void Add(const Record& record);
    // For a loader that writes the six lists itself: adds the record it starts to
    // LgTTHIndex; after the six lists, AddSearchTextOfLast completes the record.
    void BeginRecord() { LgTTHIndex.Add(static_cast<std::uint32_t>(Count())); }
    void AddSearchTextOfLast();
    // Room for count records in every list, so that a file's records move no list.
    void Reserve(std::size_t count);
    void SortTthIndex() { LgTTHIndex.Sort(LgTTHs); }
    void Clear();

    // The texts of a catalogue hit in the result views.
    std::string_view RecordText(std::uint32_t record, ResultColumn column) const override;

    // Where the lists stood, to drop the records of a file found bad half way (the index is
    // not sorted yet then).
    struct Mark {
        std::array<TextColumn::Mark, 7> columns;
    };
    Mark Position() const;
    void Rewind(const Mark& mark);
    // Keeps the first count records (before the index is sorted).
    void Truncate(std::size_t count);
    // Appends the first count records of part, a catalogue read apart and not sorted yet,
    // taking over its texts; part is left empty.
    void Append(CatalogLists&& part, std::size_t count);

private:
    template <class Self>
    static auto ColumnsOf(Self& self) {
        return std::array{&self.LgTitles, &self.LgFileNames, &self.LgMD5s,       &self.LgTTHs,
                          &self.LgSizes,  &self.LgExts,      &self.LgSearchTexts};
    }
};

}  // namespace vorlat
