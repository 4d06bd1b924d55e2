#pragma once

#include <string>
#include <string_view>

namespace vorlat {

// The file name and the TTH of an entry line of the DC client's HashIndex.xml: a line holding
// both `<File Name="` and ` Root="`; each value runs from its marker to the next double quote
// (empty without one). False for any other line.
bool ParseShareEntryLine(std::string_view line, std::string_view& name, std::string_view& tth);

// XML's character references decoded in UTF-8 text: &amp; &lt; &gt; &quot; &apos; and numeric
// ones (&#39; &#x27;). A reference that is not well-formed, or names no character, stays as
// written. Written to out (replacing what it held), so that a loop keeps one buffer.
void DecodeXmlReferences(std::string_view text, std::string& out);

}  // namespace vorlat
