#include "dump/SqlDumpParser.h"

#include <algorithm>
#include <cstring>

#include "dump/AsciiCase.h"
#include "dump/ByteScan.h"
#include "dump/DumpTexts.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

// What a scan of the buffered text came to: done, or it ran into the end of what has arrived.
enum Scan { kDone, kNeedMore };

// An unfinished unit is tried again only once the buffer has grown this much, so that a long row
// arriving in small blocks is not scanned over and over.
constexpr std::size_t kMinRetrySize = 1 << 16;

bool IsSpace(char c) {
    return static_cast<unsigned char>(c) <= ' ' && c != '\0';
}

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

bool SameWord(std::string_view word, std::string_view upper) {
    return word.size() == upper.size() &&
           std::equal(word.begin(), word.end(), upper.begin(),
                      [](char a, char b) { return ascii::Upper(a) == b; });
}

[[noreturn]] void ThrowNotDump(std::string_view what, std::string_view table = {}) {
    std::string message = kNotDump + what;
    if (!table.empty()) {
        message += '`';
        message += table;
        message += '`';
    }
    throw PlatformError(message);
}

// Skips blanks and comments ("-- ", "#", "/* */", the conditional "/*! */" too). Needs more when
// a comment is not closed yet; at the end of the text an open comment runs to the end.
Scan SkipSpaceAndComments(const char*& p, const char* end, bool final) {
    while (p < end) {
        if (IsSpace(*p)) {
            ++p;
        } else if (*p == '#' || (*p == '-' && end - p >= 2 && p[1] == '-' &&
                                 (end - p == 2 || IsSpace(p[2]) || p[2] == '\0'))) {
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
            const std::string_view rest(p + 2, end - p - 2);
            const auto close = rest.find("*/");
            if (close == std::string_view::npos) {
                if (!final) return kNeedMore;
                p = end;
                return kDone;
            }
            p = rest.data() + close + 2;
        } else if (*p == '/' && end - p < 2 && !final) {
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

// The value of a string literal whose body (without quotes) holds escapes.
void Unescape(std::string_view body, char quote, std::string& out) {
    out.clear();
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == quote) {
            out += quote;
            ++i;  // the second of a doubled quote
        } else if (c == '\\' && i + 1 < body.size()) {
            const char e = body[++i];
            switch (e) {
                case '0':
                    out += '\0';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'Z':
                    out += '\x1A';
                    break;
                case '%':
                case '_':
                    out += '\\';
                    out += e;
                    break;  // kept as written, as the server does
                default:
                    out += e;
                    break;
            }
        } else {
            out += c;
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of hexadecimal digits (an odd count has an implied leading zero, as in the server).
bool DecodeHex(std::string_view digits, std::string& out) {
    out.clear();
    std::size_t i = 0;
    if (digits.size() % 2 == 1) {
        const int d = HexDigit(digits[0]);
        if (d < 0) return false;
        out += static_cast<char>(d);
        i = 1;
    }
    for (; i < digits.size(); i += 2) {
        const int hi = HexDigit(digits[i]);
        const int lo = HexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Where the statement that starts at p ends: its ";" outside quotes and comments.
Scan FindStatementEnd(const char* p, const char* end, const char*& semicolon) {
    while (p < end) {
        const char c = *p;
        if (c == ';') {
            semicolon = p;
            return kDone;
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
        } else if (c == '/' && end - p >= 2 && p[1] == '*') {
            const std::string_view rest(p + 2, end - p - 2);
            const auto close = rest.find("*/");
            if (close == std::string_view::npos) return kNeedMore;
            p = rest.data() + close + 2;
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
            while (p < end && IsSpace(*p)) ++p;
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
        } else {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 1) atDefinition = true;
            ++p;
        }
    }
    return columns;
}

}  // namespace

void SqlDumpParser::Feed(std::string_view block) {
    if (buffer_.empty()) {
        // Parsed where it lies; only an unfinished statement head or row is kept.
        const std::size_t used = Parse(block, false);
        buffer_.assign(block.substr(used));
        return;
    }
    buffer_.append(block);
    if (buffer_.size() < retryAt_) return;
    buffer_.erase(0, Parse(buffer_, false));
}

void SqlDumpParser::Finish() {
    buffer_.erase(0, Parse(buffer_, true));
    const bool onlySpace = std::all_of(buffer_.begin(), buffer_.end(), IsSpace);
    if (mode_ != Mode::Statement || !onlySpace) throw PlatformError(kCutShort.Str());
}

std::size_t SqlDumpParser::Parse(std::string_view text, bool final) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    bool needMore = false;
    while (p < end) {
        const char* unit = p;
        Step step = Step::Done;
        switch (mode_) {
            case Mode::Statement:
                step = ParseStatementHead(p, end, final);
                break;
            case Mode::Values:
                step = ParseRow(p, end);
                if (step == Step::Done) mode_ = Mode::AfterRow;
                break;
            case Mode::AfterRow:
                while (p < end && IsSpace(*p)) ++p;
                if (p == end) break;
                if (*p == ',') {
                    mode_ = Mode::Values;
                } else if (*p == ';') {
                    mode_ = Mode::Statement;
                } else {
                    ThrowNotDump(kAfterRow, table_);
                }
                ++p;
                break;
        }
        if (step == Step::NeedMore) {
            p = unit;
            needMore = true;
            break;
        }
    }
    const std::size_t used = static_cast<std::size_t>(p - begin);
    retryAt_ = needMore && !final ? std::max((text.size() - used) * 2, kMinRetrySize) : 0;
    return used;
}

SqlDumpParser::Step SqlDumpParser::ParseStatementHead(const char*& p, const char* end, bool final) {
    if (SkipSpaceAndComments(p, end, final) == kNeedMore) return Step::NeedMore;
    if (p >= end) return Step::Done;
    if (*p == ';') {
        ++p;
        return Step::Done;
    }
    const char* start = p;
    std::string_view word;
    const char* q = p;
    if (ReadWord(q, end, word) == kNeedMore) return Step::NeedMore;
    if (SameWord(word, "INSERT") || SameWord(word, "REPLACE")) {
        const Step step = ParseInsertHead(p, end);
        if (step != Step::Done || mode_ == Mode::Values) return step;
    }
    const char* semicolon = nullptr;
    if (FindStatementEnd(start, end, semicolon) == kNeedMore) return Step::NeedMore;
    if (SameWord(word, "CREATE")) {
        const char* r = q;
        std::string_view next;
        while (r < semicolon && (IsSpace(*r) || IsWordChar(*r))) {
            while (r < semicolon && IsSpace(*r)) ++r;
            const char* w = r;
            ReadWord(r, semicolon, next);
            if (r == w) break;
            if (SameWord(next, "TABLE")) {
                while (r < semicolon && IsSpace(*r)) ++r;
                // IF NOT EXISTS
                for (std::string_view skip : {"IF", "NOT", "EXISTS"}) {
                    const char* s = r;
                    std::string_view k;
                    ReadWord(s, semicolon, k);
                    if (!SameWord(k, skip)) break;
                    r = s;
                    while (r < semicolon && IsSpace(*r)) ++r;
                }
                std::string table;
                if (ReadIdentifier(r, semicolon, table) == kNeedMore) break;
                while (r < semicolon && IsSpace(*r)) ++r;
                if (r < semicolon && *r == '(')
                    handler_.OnCreateTable(table, ColumnsOfCreateTable(r + 1, semicolon));
                break;
            }
        }
    }
    p = semicolon + 1;
    return Step::Done;
}

SqlDumpParser::Step SqlDumpParser::ParseInsertHead(const char*& p, const char* end) {
    const char* q = p;
    std::string_view word;
    auto nextWord = [&]() -> Scan {
        while (q < end && IsSpace(*q)) ++q;
        return ReadWord(q, end, word);
    };
    if (nextWord() == kNeedMore) return Step::NeedMore;  // INSERT or REPLACE
    for (;;) {
        if (nextWord() == kNeedMore) return Step::NeedMore;
        if (SameWord(word, "INTO")) break;
        if (!(SameWord(word, "IGNORE") || SameWord(word, "LOW_PRIORITY") ||
              SameWord(word, "DELAYED") || SameWord(word, "HIGH_PRIORITY")))
            break;
    }
    while (q < end && IsSpace(*q)) ++q;
    std::string table;
    if (!word.empty() && !SameWord(word, "INTO")) {
        table.assign(word);  // INSERT without INTO: the word read was the table
    } else if (ReadIdentifier(q, end, table) == kNeedMore) {
        return Step::NeedMore;
    }
    std::vector<std::string> columns;
    while (q < end && IsSpace(*q)) ++q;
    if (q >= end) return Step::NeedMore;
    if (*q == '(') {
        ++q;
        for (;;) {
            while (q < end && IsSpace(*q)) ++q;
            std::string column;
            if (ReadIdentifier(q, end, column) == kNeedMore) return Step::NeedMore;
            columns.push_back(column);
            while (q < end && IsSpace(*q)) ++q;
            if (q >= end) return Step::NeedMore;
            if (*q == ')') {
                ++q;
                break;
            }
            if (*q != ',') ThrowNotDump(kNoCommaInColumns);
            ++q;
        }
    }
    if (nextWord() == kNeedMore) return Step::NeedMore;
    if (!SameWord(word, "VALUES") && !SameWord(word, "VALUE"))
        return Step::Done;  // INSERT … SELECT or SET: skipped as a whole statement

    table_ = table;
    plan_ = handler_.OnInsert(table, columns);
    slots_.assign(static_cast<std::size_t>(plan_.slotCount), SqlValue{{}, true});
    unescaped_.resize(static_cast<std::size_t>(plan_.slotCount));
    mode_ = Mode::Values;
    p = q;
    return Step::Done;
}

SqlDumpParser::Step SqlDumpParser::ParseRow(const char*& p, const char* end) {
    const char* q = p;
    while (q < end && IsSpace(*q)) ++q;
    if (q >= end) return Step::NeedMore;
    if (*q != '(') ThrowNotDump(kExpectedRow, table_);
    ++q;
    for (auto& slot : slots_) slot = SqlValue{{}, true};
    const std::size_t columnCount = plan_.slotOfColumn.size();
    for (std::size_t column = 0;; ++column) {
        while (q < end && IsSpace(*q)) ++q;
        if (q >= end) return Step::NeedMore;
        if (column == 0 && *q == ')') {
            ++q;
            break;
        }
        const int slot = column < columnCount ? plan_.slotOfColumn[column] : -1;
        if (column >= columnCount && !plan_.Empty()) ThrowNotDump(kTooManyValues, table_);
        SqlValue value{{}, false};
        if (*q == '_' ||
            ((*q == 'x' || *q == 'X' || *q == 'b' || *q == 'B') && q + 1 < end && q[1] == '\'')) {
            // A character set introducer (_binary '…') or a hex or bit string (X'…', b'…').
            const char* w = q;
            std::string_view introducer;
            if (ReadWord(w, end, introducer) == kNeedMore) return Step::NeedMore;
            while (w < end && IsSpace(*w)) ++w;
            if (w >= end) return Step::NeedMore;
            if (*w == '\'' || *w == '"') {
                const char* open = w;
                bool escaped = false;
                if (ScanString(w, end, escaped) == kNeedMore) return Step::NeedMore;
                const std::string_view body(open + 1, w - open - 2);
                if (slot >= 0) {
                    auto& out = unescaped_[static_cast<std::size_t>(slot)];
                    if (SameWord(introducer, "X")) {
                        if (!DecodeHex(body, out)) ThrowNotDump(kBadHex, table_);
                        value.text = out;
                    } else if (escaped) {
                        Unescape(body, *open, out);
                        value.text = out;
                    } else {
                        value.text = body;
                    }
                }
                q = w;
            } else {
                value.text = introducer;  // a bare word after all
                q = w;
            }
        } else if (*q == '\'' || *q == '"') {
            const char* open = q;
            bool escaped = false;
            if (ScanString(q, end, escaped) == kNeedMore) return Step::NeedMore;
            const std::string_view body(open + 1, q - open - 2);
            if (slot >= 0 && escaped) {
                auto& out = unescaped_[static_cast<std::size_t>(slot)];
                Unescape(body, *open, out);
                value.text = out;
            } else {
                value.text = body;
            }
        } else {
            const char* start = q;
            while (q < end && *q != ',' && *q != ')' && !IsSpace(*q)) ++q;
            if (q >= end) return Step::NeedMore;
            const std::string_view token(start, q - start);
            if (token.empty()) ThrowNotDump(kEmptyValue, table_);
            if (SameWord(token, "NULL")) {
                value.isNull = true;
            } else if (token.size() > 2 && token[0] == '0' &&
                       (token[1] == 'x' || token[1] == 'X')) {
                if (slot >= 0) {
                    auto& out = unescaped_[static_cast<std::size_t>(slot)];
                    if (!DecodeHex(token.substr(2), out)) ThrowNotDump(kBadHex, table_);
                    value.text = out;
                }
            } else {
                value.text = token;
            }
        }
        if (slot >= 0) slots_[static_cast<std::size_t>(slot)] = value;
        while (q < end && IsSpace(*q)) ++q;
        if (q >= end) return Step::NeedMore;
        if (*q == ')') {
            ++q;
            break;
        }
        if (*q != ',') ThrowNotDump(kNoCommaInRow, table_);
        ++q;
    }
    ++rows_;
    if (!plan_.Empty()) handler_.OnRow(slots_);
    p = q;
    return Step::Done;
}

}  // namespace vorlat
