#pragma once

#include <expat.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace vorlat {

struct ExpatParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ExpatParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ExpatParserFree>;

// A parser that reads UTF-8 (or what the document declares) and hands out UTF-8.
inline ExpatParser NewExpatParser() {
    return ExpatParser(XML_ParserCreate(nullptr));
}

// The longest part of an XML file (a tag with its attributes, a comment) that is read: Expat 2.5
// scans a part it has not finished again with every block it is given, so a huge one would take
// time that grows with its square.
inline constexpr std::uint64_t kMaxXmlPartBytes = 1 << 20;

// The bytes of the part Expat has begun but not finished, after fed bytes were given to it.
inline std::uint64_t UnfinishedPartBytes(XML_Parser parser, std::uint64_t fed) {
    const XML_Index at = XML_GetCurrentByteIndex(parser);
    return at < 0 ? 0 : fed - static_cast<std::uint64_t>(at);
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

// Runs a callback's work. An exception must not unwind through Expat's C frames: it is kept in
// failure, the parser stopped, and the caller throws it again once XML_Parse has returned.
template <class Call>
void Guarded(XML_Parser parser, std::exception_ptr& failure, Call call) {
    try {
        call();
    } catch (...) {
        failure = std::current_exception();
        XML_StopParser(parser, XML_FALSE);
    }
}

}  // namespace vorlat
