/*
 * Collects the real folders behind each virtual share name from a DC client's settings XML. Expat
 * calls the three handlers, which share one Reading: a start tag opens a folder, character data
 * builds its path, and the end tag files it in the map.
 */
#include "share/ClientShareFolders.h"

#include <string_view>

#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "share/ExpatParser.h"

namespace vorlat {
namespace {

struct Reading {
    ClientShareFolders folders;
    int depth = 0;
    int shareDepth = 0;  // depth of the open <Share>, 0 outside it
    bool inFolder = false;
    std::string virtualName;
    std::string realPath;
};

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& r = *static_cast<Reading*>(data);
    ++r.depth;
    const std::string_view element = name;
    if (r.shareDepth == 0 && element == "Share") {
        // Remembering the depth limits matches to direct children: with <Share> at depth 2, only a
        // <Directory> at depth 3 counts.
        r.shareDepth = r.depth;
    } else if (r.shareDepth != 0 && r.depth == r.shareDepth + 1 && element == "Directory") {
        const XML_Char* virtualName = AttributeValue(attributes, "Virtual");
        // A folder without a Virtual name has no key in the map, so its text is ignored.
        r.inFolder = virtualName != nullptr;
        if (r.inFolder) r.virtualName = virtualName;
        r.realPath.clear();
    }
}

void XMLCALL EndElement(void* data, const XML_Char*) {
    auto& r = *static_cast<Reading*>(data);
    if (r.inFolder && r.depth == r.shareDepth + 1) {
        r.inFolder = false;
        // Skipping empty paths means a name in the map has at least one folder; FileList.cpp calls
        // front() relying on that.
        if (!r.realPath.empty()) r.folders[r.virtualName].push_back(r.realPath);
    }
    // depth is still that of the closing element, at least 1, so the 0 that means "outside" cannot
    // match.
    if (r.depth == r.shareDepth) r.shareDepth = 0;
    --r.depth;
}

void XMLCALL Characters(void* data, const XML_Char* text, int length) {
    auto& r = *static_cast<Reading*>(data);
    // Expat may deliver one text in several pieces, hence append.
    if (r.inFolder) r.realPath.append(text, static_cast<std::size_t>(length));
}

}  // namespace

ClientShareFolders ReadClientShareFolders(const FilePath& settings) {
    const std::string bytes = ReadFileBytes(settings);
    Reading reading;
    const ExpatParser parser = NewExpatParser();
    XML_SetUserData(parser.get(), &reading);
    XML_SetElementHandler(parser.get(), StartElement, EndElement);
    XML_SetCharacterDataHandler(parser.get(), Characters);
    if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) !=
        XML_STATUS_OK) {
        throw PlatformError("Cannot read the DC client's settings \"" + settings.Text() +
                            "\": " + ExpatErrorText(parser.get()) + ".");
    }
    return std::move(reading.folders);
}

}  // namespace vorlat
