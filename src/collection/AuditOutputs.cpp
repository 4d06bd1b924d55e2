/*
 * Turns an AuditResult into text: the summary in the log, the XML list of held files, the CSV
 * report and the log list of one coverage cell. Each walks the catalogue by record index, which
 * also picks the record's state and its stamp and is the key of its finding. The counts, the
 * report and the cell list pass over records whose state is not final. Log lines are in 1251 and
 * come mostly from RecordLine, while the two files are UTF-8 and take their paths through
 * ValidUtf8.
 */
#include "collection/AuditOutputs.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "collection/AuditTexts.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "platform/Utf8Decoding.h"

namespace vorlat {
namespace {

using namespace audit_texts;

// The most lines the summary lists for one state; those beyond it are only counted.
constexpr std::size_t kListedLines = 1000;

// Text for files that must stay valid UTF-8 (the download list drops a file that is not): a
// byte that starts no well-formed sequence becomes "?".
std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (utf8::Byte(p) < 0x80) {
            out += *p++;
            continue;
        }
        const std::size_t length = utf8::SequenceLength(p, end);
        if (length == 0) {
            out += '?';
            // Moves on by a single byte, so a well-formed character right after a bad byte is
            // still kept whole.
            ++p;
            continue;
        }
        out.append(p, length);
        p += length;
    }
    return out;
}

// Works byte by byte on text already made valid. The bytes of a multi-byte character are 0x80 or
// more and pass unchanged; the cast to unsigned char keeps them from looking negative, and so like
// control characters, where char is signed. Apostrophes can stay because the attributes are
// written in double quotes.
std::string XmlAttribute(std::string_view text) {
    std::string out;
    for (char c : ValidUtf8(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // XML 1.0 allows no control characters but tab, CR and LF, and attribute values
                // would turn those into blanks.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
                else
                    out += c;
        }
    }
    return out;
}

// Quotes every field, even an empty one, and doubles the quotes inside: a"b becomes "a""b".
std::string CsvField(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string PathText(const std::filesystem::path& path) {
    return FilePath::FromNative(path).Text();
}

// Counts in tenths of a percent, rounded to the nearest by adding half the whole: 2 of 3 gives
// (2000 + 1) / 3 = 667, shown as "66,7 %". A whole of zero gives "0,0 %" instead of a division by
// zero.
std::string Percent(std::uint64_t part, std::uint64_t whole) {
    const std::uint64_t tenths = whole == 0 ? 0 : (part * 1000 + whole / 2) / whole;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " %";
}

// For the log and the XML list; the report leaves the cell blank for kNoSize instead.
std::string SizeText(std::uint64_t size) {
    return size == AuditCatalog::kNoSize ? std::string("?") : std::to_string(size);
}

// The line of a record that is not held, for the log (1251).
std::string RecordLine(const AuditResult& result, std::size_t r) {
    const auto state = static_cast<AuditState>(result.states[r]);
    std::string line = std::string(AuditStateName(state)) + ": " + PathText(result.PathOf(r));
    const std::string_view id = result.catalog.ids[r];
    if (!id.empty()) line += ", ID " + std::string(id);
    // Not every record has a finding, so each use below checks for the end of the map first.
    const auto finding = result.findings.find(static_cast<std::uint32_t>(r));
    switch (state) {
        case AuditState::Damaged:
            line += ", " + kCatalogueMd5 + std::string(result.catalog.md5s[r]) + ", " + kDiskSize +
                    (finding != result.findings.end() ? finding->second : std::string());
            break;
        case AuditState::WrongSize:
        case AuditState::Unfinished:
            line += ", " + kCatalogueSize + SizeText(result.catalog.sizes[r]) + ", " + kDiskSize +
                    std::to_string(result.stamps[r].size);
            break;
        case AuditState::Unreadable:
            if (finding != result.findings.end()) line += ": " + finding->second;
            break;
        default:
            break;
    }
    return line;
}

// Logs nothing when the whole list fitted.
void AddCut(LogSink& log, std::size_t rest) {
    if (rest > 0) log.Add(kAndMore + GroupedNumber(rest) + kInReport);
}

}  // namespace

// Puts a space wherever the digits still to come are a multiple of three: 1234567 gets one before
// the 2 and one before the 5, giving "1 234 567".
std::string GroupedNumber(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

// Whole bytes below 1024, one decimal from there on: 1536 is divided once and gives "1,5 KB".
std::string ByteSize(std::uint64_t bytes) {
    static constexpr std::array<const char*, 5> kUnits = {"B", "KB", "MB", "GB", "TB"};
    if (bytes < 1024) return std::to_string(bytes) + " B";
    std::size_t unit = 0;
    double value = static_cast<double>(bytes);
    // Stops at the last unit, so larger sizes only get a larger number: 1024 TB stays "1024,0 TB".
    while (value >= 1024 && unit + 1 < kUnits.size()) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    std::string out(text);
    for (char& c : out)
        if (c == '.') c = ',';
    return out;
}

// Hours appear only from 3600 seconds on, and the leading part is not padded: 125 gives "2:05",
// 3725 gives "1:02:05".
std::string Duration(std::uint64_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                      static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60),
                      static_cast<unsigned long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%llu:%02llu",
                      static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    return text;
}

// Tallies all records in one pass, then logs a line for each state, the extra counts and finally
// the lists of single files.
void AddAuditSummary(const AuditResult& result, LogSink& log) {
    const AuditCatalog& catalog = result.catalog;
    // Records without a Filename are not checked, so the shares are taken of the others.
    const std::uint64_t records = catalog.Count() - catalog.withoutFilename;
    std::array<std::uint64_t, kAuditStateCount> counts{}, bytes{};
    std::size_t heldWithoutTth = 0;
    for (std::size_t r = 0; r < catalog.Count(); ++r) {
        const std::uint8_t state = result.states[r];
        if (!IsFinal(state)) continue;
        ++counts[state];
        // kNoSize is the largest 64-bit value; added to the sum it would wrap it around. Such a
        // record still counts, but adds no bytes.
        if (catalog.sizes[r] != AuditCatalog::kNoSize) bytes[state] += catalog.sizes[r];
        if (state == static_cast<std::uint8_t>(AuditState::Held) && catalog.tths[r].empty())
            ++heldWithoutTth;
    }
    const auto stray = static_cast<std::size_t>(AuditState::NotInCatalogue);
    // Stray files have no catalogue record, so the pass above cannot count them; their number and
    // their sizes on disk come from the list of strays.
    counts[stray] = result.strays.size();
    for (const StrayFile& file : result.strays) bytes[stray] += file.size;

    for (std::size_t s = 0; s < kAuditStateCount; ++s) {
        std::string line = std::string(AuditStateName(static_cast<AuditState>(s))) + ": " +
                           std::to_string(counts[s]);
        // Strays are no part of the catalogue's records, so a share of them would mean nothing.
        if (s != stray)
            line += kOf + std::to_string(records) + " (" + Percent(counts[s], records) + ")";
        log.Add(line + ", " + ByteSize(bytes[s]));
    }
    log.Add(kWithoutFilename + std::to_string(catalog.withoutFilename));
    if (heldWithoutTth > 0) log.Add(kHeldWithoutTth + std::to_string(heldWithoutTth) + kCannotSkip);
    if (result.filesFromCache > 0) log.Add(kFromCache + std::to_string(result.filesFromCache));

    // One pass for each state keeps its lines together, and each state has its own limit: of 2500
    // damaged records 1000 are listed and the closing line tells of "1 500" more.
    for (AuditState listed : {AuditState::Damaged, AuditState::WrongSize, AuditState::Unreadable,
                              AuditState::Unfinished}) {
        std::size_t shown = 0, rest = 0;
        for (std::size_t r = 0; r < catalog.Count(); ++r) {
            if (result.states[r] != static_cast<std::uint8_t>(listed)) continue;
            if (shown < kListedLines) {
                log.Add(RecordLine(result, r));
                ++shown;
            } else {
                ++rest;
            }
        }
        AddCut(log, rest);
    }
    const std::string strayName(AuditStateName(AuditState::NotInCatalogue));
    for (std::size_t i = 0; i < result.strays.size() && i < kListedLines; ++i)
        log.Add(strayName + ": " + PathText(result.strays[i].path) + ", " +
                std::to_string(result.strays[i].size));
    // Subtracting the smaller of the two keeps the unsigned result from wrapping: 300 strays leave
    // 0, 1200 leave 200.
    AddCut(log, result.strays.size() - std::min(result.strays.size(), kListedLines));
}

// Writes the list beside its target under a ".new" name and moves it over only when complete, so a
// failure while writing leaves the previous list in place. Held records without a TTH are left
// out, and the number written is returned.
std::size_t WriteCollectionHeld(const AuditResult& result, const FilePath& file) {
    std::filesystem::path tempNative = file.Native();
    tempNative += ".new";
    const FilePath temp(tempNative, file.Text() + ".new");
    std::size_t held = 0;
    {
        OutputFile out(temp);
        out.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CollectionHeld>\r\n");
        std::string line;
        const AuditCatalog& catalog = result.catalog;
        for (std::size_t r = 0; r < catalog.Count(); ++r) {
            if (result.states[r] != static_cast<std::uint8_t>(AuditState::Held) ||
                catalog.tths[r].empty())
                continue;
            line = "<File TTH=\"" + XmlAttribute(catalog.tths[r]) + "\" MD5=\"" +
                   XmlAttribute(catalog.md5s[r]) + "\" Size=\"" + SizeText(catalog.sizes[r]) +
                   "\" Path=\"" + XmlAttribute(Utf8Path(result.PathOf(r))) + "\"/>\r\n";
            out.Write(line);
            ++held;
        }
        out.Write("</CollectionHeld>\r\n");
        // Closed explicitly, and the block then ends the life of out, before the file is moved.
        out.Close();
    }
    MoveFileOver(temp, file);
    return held;
}

// Lists what is not held, with a row for each such record and then one for each stray file. It
// writes straight to the given file, without a temporary one.
void WriteAuditReport(const AuditResult& result, const FilePath& file) {
    OutputFile out(file);
    const auto row = [&](std::initializer_list<std::string> fields) {
        std::string line;
        for (const std::string& field : fields) {
            // Works as a test for the first field because CsvField never gives an empty text; an
            // empty first field would otherwise lose its comma.
            if (!line.empty()) line += ',';
            line += CsvField(field);
        }
        out.Write(line + "\r\n");
    };
    row({"Состояние", "Путь", "ID", "MD5", "Размер в каталоге", "Размер на диске", "MD5 на диске"});
    const AuditCatalog& catalog = result.catalog;
    for (std::size_t r = 0; r < catalog.Count(); ++r) {
        const std::uint8_t state = result.states[r];
        if (!IsFinal(state) || state == static_cast<std::uint8_t>(AuditState::Held)) continue;
        const auto finding = result.findings.find(static_cast<std::uint32_t>(r));
        // Only a damaged record's finding is an MD5 for the last column; an unreadable one may
        // have a finding as well, which belongs in the log.
        const bool damaged = state == static_cast<std::uint8_t>(AuditState::Damaged);
        // A missing file has no size on disk, so its cell stays blank.
        const bool onDisk = state != static_cast<std::uint8_t>(AuditState::Missing);
        row({Cp1251ToUtf8(AuditStateName(static_cast<AuditState>(state))),
             ValidUtf8(Utf8Path(result.PathOf(r))), std::string(catalog.ids[r]),
             std::string(catalog.md5s[r]),
             catalog.sizes[r] == AuditCatalog::kNoSize ? std::string()
                                                       : std::to_string(catalog.sizes[r]),
             onDisk ? std::to_string(result.stamps[r].size) : std::string(),
             damaged && finding != result.findings.end() ? finding->second : std::string()});
    }
    const std::string strayName = Cp1251ToUtf8(AuditStateName(AuditState::NotInCatalogue));
    for (const StrayFile& stray : result.strays)
        row({strayName, ValidUtf8(Utf8Path(stray.path)), "", "", "", std::to_string(stray.size),
             ""});
    out.Close();
}

// Looks the cell up by collection and folder, so shown may be a copy from elsewhere; a cell not on
// the map logs nothing. Its position in the map is what CellOf gives for the records in it. Unlike
// the summary, this list has no limit.
void AddCellRecords(const AuditResult& result, const CoverageCell& shown, LogSink& log) {
    const auto& cells = result.map.cells;
    const auto found = std::find_if(cells.begin(), cells.end(), [&](const CoverageCell& cell) {
        return cell.collection == shown.collection && cell.folder == shown.folder;
    });
    if (found == cells.end()) return;
    const auto cell = static_cast<std::size_t>(found - cells.begin());
    std::size_t listed = 0;
    log.Add(kFolderNotHeld + std::to_string(shown.folder) + kNotHeldRecords);
    for (std::size_t r = 0; r < result.Records(); ++r) {
        if (result.CellOf(r) != static_cast<int>(cell)) continue;
        const std::uint8_t state = result.states[r];
        if (!IsFinal(state) || state == static_cast<std::uint8_t>(AuditState::Held)) continue;
        log.Add(RecordLine(result, r));
        ++listed;
    }
    // The heading is already in the log by now, so an empty list gets a closing line of its own.
    if (listed == 0) log.Add(kFolderNotHeld + std::to_string(shown.folder) + kAllHeld);
}

}  // namespace vorlat
