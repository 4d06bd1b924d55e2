/*
 * Collects the folders of a client's XML settings with Expat. The whole file goes to the parser in
 * one call, whose callbacks pass each tag and piece of text to a single Reading, which knows its
 * place in the document by depth alone.
 */
#include "share/sources/ClientShareFolders.h"

#include <exception>
#include <string_view>

#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "share/sources/ExpatParser.h"

namespace vorlat {
namespace {

struct Reading {
    ClientShareFolders folders;
    int depth = 0;
    int shareDepth = 0;  // depth of the open <Share>, 0 outside it
    bool inFolder = false;
    std::string virtualName;
    std::string realPath;

    void Start(std::string_view element, const XML_Char** attributes) {
        ++depth;
        if (shareDepth == 0 && element == "Share") {
            shareDepth = depth;
        } else if (shareDepth != 0 && depth == shareDepth + 1 && element == "Directory") {
            const XML_Char* virtualValue = AttributeValue(attributes, "Virtual");
            inFolder = virtualValue != nullptr;
            if (inFolder) virtualName = virtualValue;
            realPath.clear();
        }
    }

    void End() {
        if (inFolder && depth == shareDepth + 1) {
            inFolder = false;
            // An empty path adds no key, so each list in the map holds at least one folder; the
            // file list reader takes front() without checking.
            if (!realPath.empty()) folders[virtualName].push_back(realPath);
        }
        if (depth == shareDepth) shareDepth = 0;
        --depth;
    }

    void Text(const XML_Char* text, int length) {
        // Expat may deliver one text in several pieces, so they are appended, and Start clears the
        // path for the next folder.
        if (inFolder) realPath.append(text, static_cast<std::size_t>(length));
    }
};

struct ParserData {
    XML_Parser parser;
    Reading& reading;
    std::exception_ptr failure;
};

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& d = *static_cast<ParserData*>(data);
    Guarded(d.parser, d.failure, [&] { d.reading.Start(name, attributes); });
}

void XMLCALL EndElement(void* data, const XML_Char*) {
    auto& d = *static_cast<ParserData*>(data);
    Guarded(d.parser, d.failure, [&] { d.reading.End(); });
}

void XMLCALL Characters(void* data, const XML_Char* text, int length) {
    auto& d = *static_cast<ParserData*>(data);
    Guarded(d.parser, d.failure, [&] { d.reading.Text(text, length); });
}

}  // namespace

ClientShareFolders ReadClientShareFolders(const FilePath& settings) {
    const std::string bytes = ReadFileBytes(settings);
    Reading reading;
    const ExpatParser parser = NewExpatParser();
    ParserData data{parser.get(), reading, nullptr};
    XML_SetUserData(parser.get(), &data);
    XML_SetElementHandler(parser.get(), StartElement, EndElement);
    XML_SetCharacterDataHandler(parser.get(), Characters);
    const XML_Status status =
        XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    // Asked before the status: a stopped parser returns an error too, and its text would hide the
    // real cause.
    if (data.failure) std::rethrow_exception(data.failure);
    if (status != XML_STATUS_OK) {
        throw PlatformError("Cannot read the DC client's settings \"" + settings.Text() +
                            "\": " + ExpatErrorText(parser.get()) + ".");
    }
    return std::move(reading.folders);
}

}  // namespace vorlat
