#pragma once

#include <string>
#include <string_view>
#include <vector>

// The pieces of mysqldump's SQL text, scanned in a buffer that may end anywhere: a scan that runs
// into the buffer's end says so (kNeedMore) instead of guessing, and is done again with more.
namespace vorlat::sqllex {

enum Scan { kDone, kNeedMore };

// Bytes 1 to 32 separate words; NUL does not.
inline bool IsSpace(char c) {
    return static_cast<unsigned char>(c) <= ' ' && c != '\0';
}
inline bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// A keyword, letter case ignored; upper is written in capitals.
bool SameWord(std::string_view word, std::string_view upper);

// Throws PlatformError: the text is not a dump; what went wrong, and in which table.
[[noreturn]] void ThrowNotDump(std::string_view what, std::string_view table = {});

// "#" or "-- " (a blank or control character after the dashes).
bool IsLineCommentStart(const char* p, const char* end);

// A "/*" comment: plain, a conditional one ("/*!", "/*M!", with or without a version) the
// server runs, whose text is SQL, or a conditional one for a later server, a comment.
enum class CommentKind { Plain, Run, Later };
// What the comment opening at p is, and where its text starts.
Scan ClassifyComment(const char* p, const char* end, bool final, CommentKind& kind,
                     const char*& text);

// Skips blanks and comments ("-- ", "#", "/* */"); a conditional comment the server runs counts
// as blanks around its text, which is SQL. At the end of the text (final) an open comment runs
// to the end.
Scan SkipSpaceAndComments(const char*& p, const char* end, bool final);
// The same, quick where nothing is to skip: between the values of a row.
inline Scan SkipBlanks(const char*& p, const char* end, bool final) {
    if (p<end&& static_cast<unsigned char>(*p)> ' ' && *p != '/' && *p != '*' && *p != '-' &&
        *p != '#')
        return kDone;
    return SkipSpaceAndComments(p, end, final);
}
// A bare word.
Scan ReadWord(const char*& p, const char* end, std::string_view& word);
// A quoted or bare name; of "db"."table" the last part.
Scan ReadIdentifier(const char*& p, const char* end, std::string& name);
// From a quote to the one that closes it; escaped tells whether a backslash escape or a doubled
// quote occurred, so the body must go through Unescape.
Scan ScanString(const char*& p, const char* end, bool& escaped);
// The value of a string literal's body (without quotes) that holds escapes.
void Unescape(std::string_view body, char quote, std::string& out);
// The same into out, which may be body's own bytes (the value is never longer); its length.
std::size_t UnescapeInto(std::string_view body, char quote, char* out);
// The bytes of hexadecimal digits; false when one is not a digit.
bool DecodeHex(std::string_view digits, std::string& out);
// The bytes of binary digits (b'0101'); false when one is not a digit.
bool DecodeBits(std::string_view digits, std::string& out);
// Where the statement that starts at p ends: its delimiter (";" unless a DELIMITER line set
// another) outside quotes and comments.
Scan FindStatementEnd(const char* p, const char* end, std::string_view delimiter, const char*& at);
// The column names of a CREATE TABLE statement's body, after its "(" up to the statement's end;
// keys and constraints are not columns.
std::vector<std::string> ColumnsOfCreateTable(const char* p, const char* end);

}  // namespace vorlat::sqllex
