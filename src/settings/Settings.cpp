/*
 * Turns SettingsValues into "key=value" lines and back. Both directions use the same table and key
 * constants, so a key cannot be written under one spelling and looked up under another. Plain
 * texts are copied as they are. The other settings pass through ApplyIfSet when read, which
 * confines a conversion error to the one setting it belongs to.
 */
#include "settings/Settings.h"

#include <algorithm>

#include "platform/NameValue.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

// The magnet naming group has two items; like the toolkit's radio group, an index beyond them
// is pulled back to the nearest one it can show, and anything below -1 means none selected.
constexpr int kMagnetNameItemCount = 2;

// Ties a key to the member that holds its text, so one table drives both the writing and the
// reading loop.
struct TextSetting {
    const char* key;
    std::string SettingsValues::*field;
};

// The row order is the line order in the file. A row added here is both saved and loaded, but its
// line lands before the magnet line and moves the later ones down.
constexpr TextSetting kTextSettings[] = {
    {"EditDirTTH.Text", &SettingsValues::EditDirTTH},
    {"EditDirCSV.Text", &SettingsValues::EditDirCSV},
    {"EditNameFileZadan.Text", &SettingsValues::EditNameFileZadan},
    {"EditURL.Text", &SettingsValues::EditURL},
    {"EditFileNameWjr.Text", &SettingsValues::EditFileNameWjr},
    {"EditFileNameProxy.Text", &SettingsValues::EditFileNameProxy},
    {"EditTestURL.Text", &SettingsValues::EditTestURL},
    {"EditExt.Text", &SettingsValues::EditExt},
    {"EditHashIndex.Text", &SettingsValues::EditHashIndex},
    {"EditPathDC.Text", &SettingsValues::EditPathDC},
};

constexpr const char* kMagnetNameKey = "RadioGroupNFInMagnet.ItemIndex";
constexpr const char* kUtf8ToAnsiKey = "CBoxUtf8ToAnsi.Checked";
constexpr const char* kFilenameKey = "CkBoxFilename.Checked";
constexpr const char* kAria2Key = "CkBoxAria2.Checked";
constexpr const char* kAuditMd5Key = "CkBoxAuditMd5.Checked";
constexpr const char* kListFontKey = "ListBoxFind.Font";
constexpr const char* kListColorKey = "ListBoxFind.Color";
constexpr const char* kMemoFontKey = "MemoFulN.Font";
constexpr const char* kMemoColorKey = "MemoFulN.Color";
// A text kept out of kTextSettings because its line is written after the memo colour, not among
// the table's lines.
constexpr const char* kDumpFileKey = "EditDumpFile.Text";

// The value goes in verbatim, with no quoting or escaping.
std::string Line(const char* key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

// Reading tests StrToInt(v) != 0, so another non-zero integer such as 2 also loads as ticked, and
// is saved again as 1.
const char* CheckedText(bool checked) {
    return checked ? "1" : "0";
}

// Numbers, fonts and colours change only when their line has a value. A value that does not
// convert leaves its setting as it was; the first such message is kept and the rest still apply.
template <typename Apply>
void ApplyIfSet(const std::vector<std::string>& lines, const char* key, std::string& firstError,
                Apply apply) {
    // A missing key and a line with nothing after "=" both give an empty text here, so they are
    // treated alike.
    const std::string value = ValueOf(lines, key);
    if (value.empty()) return;
    try {
        // For the setting to survive an error, apply must convert before it stores: StrToInt
        // throws before the assignment happens, and TextToFont works on a copy.
        apply(value);
    } catch (const PlatformError& error) {
        // Only PlatformError is absorbed; another exception leaves ApplySettingsLines with the
        // settings applied so far.
        if (firstError.empty()) firstError = error.what();
    }
}

}  // namespace

std::vector<std::string> SettingsToLines(const SettingsValues& values) {
    std::vector<std::string> lines;
    lines.reserve(std::size(kTextSettings) + 8);
    for (const auto& setting : kTextSettings)
        lines.push_back(Line(setting.key, values.*setting.field));
    lines.push_back(Line(kMagnetNameKey, std::to_string(values.RadioGroupNFInMagnet)));
    lines.push_back(Line(kUtf8ToAnsiKey, CheckedText(values.CBoxUtf8ToAnsi)));
    lines.push_back(Line(kFilenameKey, CheckedText(values.CkBoxFilename)));
    lines.push_back(Line(kListFontKey, FontToText(values.ListBoxFindFont)));
    lines.push_back(Line(kListColorKey, std::to_string(values.ListBoxFindColor)));
    lines.push_back(Line(kMemoFontKey, FontToText(values.MemoFulNFont)));
    lines.push_back(Line(kMemoColorKey, std::to_string(values.MemoFulNColor)));
    lines.push_back(Line(kDumpFileKey, values.EditDumpFile));
    lines.push_back(Line(kAria2Key, CheckedText(values.CkBoxAria2)));
    lines.push_back(Line(kAuditMd5Key, CheckedText(values.CkBoxAuditMd5)));
    return lines;
}

std::string ApplySettingsLines(const std::vector<std::string>& lines, SettingsValues& values) {
    for (const auto& setting : kTextSettings) values.*setting.field = ValueOf(lines, setting.key);
    // Follows the rule of the table's texts: a file without this line empties the setting.
    values.EditDumpFile = ValueOf(lines, kDumpFileKey);

    using Value = const std::string&;
    // "First" means first in the order of the calls below, whatever the order of the lines in the
    // file.
    std::string firstError;
    ApplyIfSet(lines, kUtf8ToAnsiKey, firstError,
               [&](Value v) { values.CBoxUtf8ToAnsi = StrToInt(v) != 0; });
    ApplyIfSet(lines, kFilenameKey, firstError,
               [&](Value v) { values.CkBoxFilename = StrToInt(v) != 0; });
    // Unlike the other boxes, a missing line means unticked: files of earlier versions lack it.
    values.CkBoxAria2 = false;
    // The reset also settles a bad value: "x" makes StrToInt throw, and the box stays unticked
    // instead of keeping its former state.
    ApplyIfSet(lines, kAria2Key, firstError,
               [&](Value v) { values.CkBoxAria2 = StrToInt(v) != 0; });
    // Reset before reading, as for CkBoxAria2.
    values.CkBoxAuditMd5 = false;
    ApplyIfSet(lines, kAuditMd5Key, firstError,
               [&](Value v) { values.CkBoxAuditMd5 = StrToInt(v) != 0; });
    ApplyIfSet(lines, kMagnetNameKey, firstError, [&](Value v) {
        // With two items the range is -1 to 1: a stored 5 becomes 1, and -7 becomes -1.
        values.RadioGroupNFInMagnet = std::clamp(StrToInt(v), -1, kMagnetNameItemCount - 1);
    });
    // The stored height gives way to the size when both are present: size 9 at 96 pixels per inch
    // gives (9 * 96 + 36) / 72 = 12, so the height becomes -12.
    ApplyIfSet(lines, kListFontKey, firstError,
               [&](Value v) { TextToFont(v, values.ListBoxFindFont); });
    ApplyIfSet(lines, kListColorKey, firstError,
               [&](Value v) { values.ListBoxFindColor = StrToInt(v); });
    ApplyIfSet(lines, kMemoFontKey, firstError,
               [&](Value v) { TextToFont(v, values.MemoFulNFont); });
    ApplyIfSet(lines, kMemoColorKey, firstError,
               [&](Value v) { values.MemoFulNColor = StrToInt(v); });
    return firstError;
}

}  // namespace vorlat
