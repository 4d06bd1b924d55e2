#pragma once

#include <string>
#include <vector>

#include "settings/FontText.h"

namespace vorlat {

// What the settings file carries: the state of the controls it is read into and written from.
struct SettingsValues {
    std::string EditDirTTH;
    std::string EditDirCSV;
    std::string EditNameFileZadan;
    std::string EditURL;
    std::string EditFileNameWjr;
    std::string EditFileNameProxy;
    std::string EditTestURL;
    std::string EditExt;
    std::string EditHashIndex;
    std::string EditPathDC;
    int RadioGroupNFInMagnet = 0;
    bool CBoxUtf8ToAnsi = true;
    bool CkBoxFilename = true;
    FontSpec ListBoxFindFont;
    ColorNumber ListBoxFindColor = kSystemColorWindow;
    FontSpec MemoFulNFont;
    ColorNumber MemoFulNColor = kSystemColorWindow;
    // Added later: their lines follow the others, so a file written before them still reads.
    std::string EditDumpFile;
    bool CkBoxAria2 = false;
    bool CkBoxAuditMd5 = false;

    bool operator==(const SettingsValues&) const = default;
};

// The fonts of the result lists and of the details memo before any settings file is read.
inline FontSpec ResultListsStartFont() {
    FontSpec font;
    font.height = -12;
    font.size = 9;
    return font;
}
inline FontSpec MemoFulNStartFont() {
    FontSpec font;
    font.height = -15;
    font.size = 11;
    return font;
}

inline constexpr const char* kSettingsFileName = "OpsVorlat.txt";
inline constexpr const char* kRootListFileName = "RootLG.txt";
inline constexpr const char* kMirrorListFileName = "MirrorLG.txt";

// The 19 "key=value" lines of the settings file, in their fixed order: the 17 of the first
// version, then the lines added since, so the files of earlier versions still read.
std::vector<std::string> SettingsToLines(const SettingsValues& values);

// Applies the lines of a settings file to values. The ten texts are set also when a key is
// missing (to the empty text); the numbers, fonts and colours only when their value is not
// empty. A value that is not a number leaves its setting unchanged; every other setting is still
// applied, and the message of the first such error is returned (empty when there was none).
// The magnet naming index is kept within -1 (none selected) and the group's last item.
std::string ApplySettingsLines(const std::vector<std::string>& lines, SettingsValues& values);

}  // namespace vorlat
