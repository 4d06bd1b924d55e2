#include "dump/SqlLexer.h"

#include <algorithm>
#include <cstring>

#include "dump/ByteScan.h"
#include "dump/DumpTexts.h"
#include "platform/AsciiText.h"
#include "platform/PlatformError.h"

namespace vorlat::sqllex {
bool SameWord(std::string_view word, std::string_view upper) {
    return word.size() == upper.size() &&
           std::equal(word.begin(), word.end(), upper.begin(),
                      [](char a, char b) { return ascii::Upper(a) == b; });
}

void ThrowNotDump(std::string_view what, std::string_view table) {
    std::string message = kNotDump + what;
    if (!table.empty()) {
        message += '`';
        message += table;
        message += '`';
    }
    throw PlatformError(message);
}

namespace {

// Conditional comments up to this version are run by the server a dump is restored into, so
// their text is SQL; a later one (mariadb-dump's "/*M!999999\- enable the sandbox mode */") is
// a comment.
constexpr long kServerVersion = 110800;

// The end of a "/* */" comment whose text starts at p: the first "*/", or with nesting 1 the
// first after one level of inner comments, as the server skips a conditional comment meant for
// a later version. Null when it is not closed before end.
const char* CommentClose(const char* p, const char* end, int nesting) {
    while (p + 1 < end) {
        if (p[0] == '*' && p[1] == '/') return p + 2;
        if (nesting > 0 && p[0] == '/' && p[1] == '*') {
            p = CommentClose(p + 2, end, nesting - 1);
            if (!p) return nullptr;
            continue;
        }
        ++p;
    }
    return nullptr;
}

}  // namespace

bool IsLineCommentStart(const char* p, const char* end) {
    return *p == '#' ||
           (*p == '-' && end - p >= 3 && p[1] == '-' && (IsSpace(p[2]) || p[2] == '\0'));
}

Scan ClassifyComment(const char* p, const char* end, bool final, CommentKind& kind,
                     const char*& text) {
    const char* q = p + 2;
    kind = CommentKind::Plain;
    text = q;
    if (end - q < 2 && !final) return kNeedMore;  // "!" or "M!" may follow
    if (end - q >= 2 && q[0] == 'M' && q[1] == '!') ++q;
    if (q >= end || *q != '!') return kDone;
    ++q;
    const char* digits = q;
    while (q < end && q - digits < 6 && *q >= '0' && *q <= '9') ++q;
    if (q == end && !final) return kNeedMore;
    const std::ptrdiff_t count = q - digits;
    long version = 0;
    if (count < 5)
        q = digits;  // no version: always run, the digits are SQL
    else
        for (const char* d = digits; d < q; ++d) version = version * 10 + (*d - '0');
    kind = version <= kServerVersion ? CommentKind::Run : CommentKind::Later;
    text = q;
    return kDone;
}

// Skips blanks and comments. The text of a conditional comment the server runs is SQL: its
// opener and its "*/" count as blanks. Needs more when a comment is not closed yet; at the end
// of the text (final) an open comment runs to the end.
Scan SkipSpaceAndComments(const char*& p, const char* end, bool final) {
    while (p < end) {
        if (IsSpace(*p)) {
            ++p;
        } else if (IsLineCommentStart(p, end)) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!eol) {
                if (!final) return kNeedMore;
                p = end;
                return kDone;
            }
            p = eol + 1;
        } else if (*p == '-' && end - p < 3 && !final) {
            return kNeedMore;  // "--" or "-" at the block's end may still become a comment
        } else if (*p == '/' && end - p >= 2 && p[1] == '*') {
            CommentKind kind;
            const char* text = nullptr;
            if (ClassifyComment(p, end, final, kind, text) == kNeedMore) return kNeedMore;
            if (kind == CommentKind::Run) {
                p = text;
                continue;
            }
            const char* close = CommentClose(text, end, kind == CommentKind::Later ? 1 : 0);
            if (!close) {
                if (!final) return kNeedMore;
                p = end;
                return kDone;
            }
            p = close;
        } else if (*p == '*' && end - p >= 2 && p[1] == '/') {
            p += 2;  // the end of a conditional comment whose text was read as SQL
        } else if ((*p == '/' || *p == '*') && end - p < 2 && !final) {
            return kNeedMore;
        } else {
            break;
        }
    }
    return kDone;
}

// A bare word; needs more when it runs to the end of the block.
Scan ReadWord(const char*& p, const char* end, std::string_view& word) {
    const char* start = p;
    while (p < end && IsWordChar(*p)) ++p;
    if (p == end) return kNeedMore;
    word = std::string_view(start, p - start);
    return kDone;
}

// A quoted or bare name; of "db"."table" the last part.
Scan ReadIdentifier(const char*& p, const char* end, std::string& name) {
    for (;;) {
        name.clear();
        if (p >= end) return kNeedMore;
        if (*p == '`' || *p == '"') {
            const char quote = *p++;
            for (;;) {
                if (p >= end) return kNeedMore;
                if (*p == quote) {
                    if (p + 1 >= end) return kNeedMore;
                    if (p[1] != quote) break;
                    ++p;
                }
                name += *p++;
            }
            ++p;
        } else {
            std::string_view word;
            if (ReadWord(p, end, word) == kNeedMore) return kNeedMore;
            if (word.empty()) ThrowNotDump(kExpectedName);
            name.assign(word);
        }
        if (p >= end) return kNeedMore;
        if (*p != '.') return kDone;
        ++p;
    }
}

// From a quote to the one that closes it. A backslash escapes the next character and a doubled
// quote stands for one; escaped tells whether either occurred.
Scan ScanString(const char*& p, const char* end, bool& escaped) {
    const char quote = *p;
    const char* s = p + 1;
    for (;;) {
        s = bytescan::QuoteOrBackslash(s, end, quote);
        if (s >= end) return kNeedMore;
        if (*s == '\\') {
            if (s + 1 >= end) return kNeedMore;
            s += 2;
            escaped = true;
            continue;
        }
        if (s + 1 >= end) return kNeedMore;
        if (s[1] == quote) {
            s += 2;
            escaped = true;
            continue;
        }
        p = s + 1;
        return kDone;
    }
}

// The value of a string literal whose body (without quotes) holds escapes, written to out,
// which may be the body itself: each byte is written at or before where it was read.
std::size_t UnescapeInto(std::string_view body, char quote, char* out) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == quote) {
            out[w++] = quote;
            ++i;  // the second of a doubled quote
        } else if (c == '\\' && i + 1 < body.size()) {
            const char e = body[++i];
            switch (e) {
                case '0':
                    out[w++] = '\0';
                    break;
                case 'b':
                    out[w++] = '\b';
                    break;
                case 'n':
                    out[w++] = '\n';
                    break;
                case 'r':
                    out[w++] = '\r';
                    break;
                case 't':
                    out[w++] = '\t';
                    break;
                case 'Z':
                    out[w++] = '\x1A';
                    break;
                case '%':
                case '_':
                    out[w++] = '\\';
                    out[w++] = e;
                    break;  // kept as written, as the server does
                default:
                    out[w++] = e;
                    break;
            }
        } else {
            out[w++] = c;
        }
    }
    return w;
}

void Unescape(std::string_view body, char quote, std::string& out) {
    out.resize(body.size());
    out.resize(UnescapeInto(body, quote, out.data()));
}

// The bytes of hexadecimal digits (an odd count has an implied leading zero, as in the server).
bool DecodeHex(std::string_view digits, std::string& out) {
    out.clear();
    std::size_t i = 0;
    if (digits.size() % 2 == 1) {
        const int d = ascii::HexValue(digits[0]);
        if (d < 0) return false;
        out += static_cast<char>(d);
        i = 1;
    }
    for (; i < digits.size(); i += 2) {
        const int hi = ascii::HexValue(digits[i]);
        const int lo = ascii::HexValue(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// The bytes of binary digits, the first byte filled with leading zeros as in the server; false
// when one is not a digit.
bool DecodeBits(std::string_view digits, std::string& out) {
    out.clear();
    unsigned byte = 0;
    std::size_t bits = (8 - digits.size() % 8) % 8;
    for (char c : digits) {
        if (c != '0' && c != '1') return false;
        byte = byte << 1 | unsigned(c - '0');
        if (++bits == 8) {
            out += static_cast<char>(byte);
            byte = 0;
            bits = 0;
        }
    }
    return true;
}

// Where the statement that starts at p ends: its delimiter outside quotes and comments. The
// text of a conditional comment the server runs is SQL, so its quotes and comments count too.
Scan FindStatementEnd(const char* p, const char* end, std::string_view delimiter, const char*& at) {
    while (p < end) {
        const char c = *p;
        if (c == delimiter[0]) {
            if (static_cast<std::size_t>(end - p) < delimiter.size()) return kNeedMore;
            if (std::string_view(p, delimiter.size()) == delimiter) {
                at = p;
                return kDone;
            }
        }
        if (c == '\'' || c == '"' || c == '`') {
            bool escaped = false;
            if (c == '`') {
                const char* close = static_cast<const char*>(std::memchr(p + 1, '`', end - p - 1));
                if (!close) return kNeedMore;
                p = close + 1;
            } else if (ScanString(p, end, escaped) == kNeedMore) {
                return kNeedMore;
            }
        } else if (c == '#' ||
                   (end - p >= 2 && ((c == '/' && p[1] == '*') || (c == '-' && p[1] == '-')))) {
            const char* q = p;
            if (SkipSpaceAndComments(q, end, false) == kNeedMore) return kNeedMore;
            p = q == p ? p + 1 : q;
        } else {
            ++p;
        }
    }
    return kNeedMore;
}

// The column names of a CREATE TABLE statement's body, "(" to its ")"; keys and constraints
// are not columns.
std::vector<std::string> ColumnsOfCreateTable(const char* p, const char* end) {
    std::vector<std::string> columns;
    int depth = 1;
    bool atDefinition = true;
    while (p < end && depth > 0) {
        if (atDefinition) {
            SkipSpaceAndComments(p, end, true);
            if (p >= end) break;
            atDefinition = false;
            if (*p == '`' || *p == '"') {
                std::string name;
                if (ReadIdentifier(p, end, name) == kDone) columns.push_back(name);
                continue;
            }
            std::string_view word;
            const char* q = p;
            ReadWord(q, end, word);
            static constexpr std::string_view kNotColumns[] = {
                "PRIMARY",  "KEY",     "INDEX",   "UNIQUE", "CONSTRAINT",
                "FULLTEXT", "SPATIAL", "FOREIGN", "CHECK",  "PERIOD"};
            const bool isColumn =
                !word.empty() &&
                std::none_of(std::begin(kNotColumns), std::end(kNotColumns),
                             [&](std::string_view k) { return SameWord(word, k); });
            if (isColumn) columns.emplace_back(word);
            p = q;
            continue;
        }
        const char c = *p;
        if (c == '\'' || c == '"' || c == '`') {
            bool escaped = false;
            if (ScanString(p, end, escaped) == kNeedMore) break;
        } else if (c == '/' || c == '*' || c == '-' || c == '#') {
            const char* skipped = p;
            SkipSpaceAndComments(skipped, end, true);
            p = skipped == p ? p + 1 : skipped;
        } else {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 1) atDefinition = true;
            ++p;
        }
    }
    return columns;
}

}  // namespace vorlat::sqllex
