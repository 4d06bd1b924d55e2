#pragma once

#include <string>
#include <string_view>

#include "platform/LogSink.h"

namespace vorlat {

struct ShareLists;

// The file name and the TTH of an entry line of the DC client's HashIndex.xml: a line holding
// both `<File Name="` and ` Root="`; each value runs from its marker to the next double quote
// (empty without one). False for any other line.
bool ParseShareEntryLine(std::string_view line, std::string_view& name, std::string_view& tth);

// XML's character references decoded in UTF-8 text: &amp; &lt; &gt; &quot; &apos; and numeric
// ones (&#39; &#x27;). A reference that is not well-formed, or names no character, stays as
// written.
std::string DecodeXmlReferences(std::string_view text);
// The same, written to out (replacing what it held), so a loop can keep one buffer.
void DecodeXmlReferencesInto(std::string_view text, std::string& out);

// The text after the last dot of a file name, when no separator (nor, on Windows, a colon)
// follows it; "." for a name that ends in a dot; empty without a dot.
std::string ShareFileExtension(std::string_view name);
// The same as a view into name (or of ".").
std::string_view ShareFileExtensionOf(std::string_view name);

struct LoadShareOptions {
    std::string hashIndexPath;  // 1251: HashIndex.xml, a client's database, FileIndex or file list
    std::string extensions;     // the first tab's extension list
    LogSink* log = nullptr;     // takes the count of entries left out, if any
    const bool* stopRequested = nullptr;  // the window's Stop
};

// Appends the entries of the share data that pass the extension filter, and sorts the TTH
// index. A missing file beeps and shows " файл не найден " with the path; a file that is not
// UTF-8 gives nothing. Each entry keeps the name as the index writes it (references decoded,
// UTF-8) beside its 1251 text, since shared names often hold what 1251 lacks. Throws
// PlatformError when the file cannot be read or changes while it is read; the share is then
// left empty, so that the next command loads it afresh. Share data other than HashIndex.xml
// (told by DetectShareSourceFormat) is read by its own reader, with the entries counted first.
void LoadShareIndex(const LoadShareOptions& options, ShareLists& share);

}  // namespace vorlat
