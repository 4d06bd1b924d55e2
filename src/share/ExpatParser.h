#pragma once

#include <expat.h>

#include <memory>
#include <string>

namespace vorlat {

struct ExpatParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ExpatParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ExpatParserFree>;

// A parser that reads UTF-8 (or what the document declares) and hands out UTF-8.
inline ExpatParser NewExpatParser() {
    return ExpatParser(XML_ParserCreate(nullptr));
}

// Expat's account of its error, with the line: "not well-formed (invalid token) at line 3".
inline std::string ExpatErrorText(XML_Parser parser) {
    return std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
           std::to_string(XML_GetCurrentLineNumber(parser));
}

// The value of the attribute name in Expat's name/value list, or nullptr.
inline const XML_Char* AttributeValue(const XML_Char** attributes, std::string_view name) {
    for (; attributes[0] != nullptr; attributes += 2) {
        if (name == attributes[0]) return attributes[1];
    }
    return nullptr;
}

}  // namespace vorlat
