/*
 * Parses a SQL dump that comes in blocks of any size and reports its CREATE TABLE columns, INSERT
 * heads and rows to handler_. Feed and Finish run Parse, a loop over mode_ that consumes one unit
 * at a time: a statement head, a row, a separator or a stretch of blanks or comment. A unit cut
 * off by the end of the text answers NeedMore and is read again from its first byte once more has
 * come, so the unit functions advance p only past what is finished. The unread rest waits in
 * buffer_, while mode_, resume_, table_, plan_ and delimiter_ carry the state from block to block.
 */
#include "dump/SqlDumpParser.h"

#include <algorithm>
#include <cstring>

#include "dump/DumpTexts.h"
#include "dump/SqlLexer.h"
#include "platform/PlatformError.h"

namespace vorlat {

using namespace sqllex;

namespace {

// An unfinished unit is tried again only once the buffer has grown this much, so that a long row
// arriving in small blocks is not scanned over and over.
constexpr std::size_t kMinRetrySize = 1 << 16;

}  // namespace

// The size limit is tested after parsing, so it bounds the one unfinished unit and not the block:
// a large block full of short rows passes. A buffer beyond maxUnit_ is parsed even before
// retryAt_, since the bytes just added may complete its unit.
void SqlDumpParser::Feed(std::string_view block) {
    if (buffer_.empty()) {
        // Parsed where it lies; only an unfinished statement head or row is kept.
        const std::size_t used = Parse(block, false);
        buffer_.Assign(block.substr(used));
    } else {
        buffer_.Append(block);
        if (buffer_.size() < retryAt_ && buffer_.size() <= maxUnit_) return;
        buffer_.Erase(ParseOwnBuffer(false));
    }
    if (buffer_.size() > maxUnit_)
        throw PlatformError(kUnitTooLong + std::to_string(maxUnit_ >> 20) + kUnitTooLongEnd);
}

// Parses what is left with no more text to come. The dump must end between statements: an INSERT
// whose last row has no ";" leaves mode_ at AfterRow and counts as cut short, as does a rest that
// is more than blanks.
void SqlDumpParser::Finish() {
    buffer_.Erase(ParseOwnBuffer(true));
    // A comment left open runs to the end of the text.
    if (mode_ == Mode::LineComment || mode_ == Mode::BlockComment) mode_ = resume_;
    const std::string_view rest = buffer_.View();
    const bool onlySpace = std::all_of(rest.begin(), rest.end(), IsSpace);
    if (mode_ != Mode::Statement || !onlySpace) throw PlatformError(kCutShort.Str());
}

// ownText_ tells ParseRow that the text is the parser's own and may be overwritten. It is cleared
// even when Parse throws, because a view left behind would point into memory that buffer_ can
// later move or free. The caller erases the used bytes only after Parse returns, so the views stay
// good during it.
std::size_t SqlDumpParser::ParseOwnBuffer(bool final) {
    ownText_ = buffer_.View();
    struct Forget {
        std::string_view& text;
        ~Forget() { text = {}; }
    } forget{ownText_};
    return Parse(ownText_, final);
}

// Returns how many bytes are done with; the caller keeps the rest. Each round starts at unit, and
// NeedMore puts p back there.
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
                step = SkipBetween(p, end, final);
                // The head is read only when nothing was skipped. After a skip p may stand at the
                // end or in a comment, so the loop goes round and tests both again.
                if (step == Step::Done && p == unit && mode_ == Mode::Statement)
                    step = ParseStatementHead(p, end, final);
                break;
            case Mode::Values:
                step = ParseRow(p, end);
                if (step == Step::Done) mode_ = Mode::AfterRow;
                break;
            case Mode::AfterRow:
                step = SkipBetween(p, end, final);
                // As above, *p may be read only if p has not moved, since skipped blanks can reach
                // the end of the text.
                if (step != Step::Done || p != unit || mode_ != Mode::AfterRow) break;
                if (*p == ',') {
                    mode_ = Mode::Values;
                    ++p;
                } else if (*p == ';') {
                    // A ";" ends the rows whatever delimiter_ is. With ";;" the second one is then
                    // passed by ParseStatementHead as an empty statement.
                    mode_ = Mode::Statement;
                    ++p;
                } else if (*p == delimiter_[0]) {
                    // With the delimiter "$$" and a single "$" left in the text, it cannot be told
                    // yet whether the statement ends here.
                    if (static_cast<std::size_t>(end - p) < delimiter_.size()) {
                        step = Step::NeedMore;
                    } else if (std::string_view(p, delimiter_.size()) == delimiter_) {
                        mode_ = Mode::Statement;
                        p += delimiter_.size();
                    } else {
                        ThrowNotDump(kAfterRow, table_);
                    }
                } else {
                    ThrowNotDump(kAfterRow, table_);
                }
                break;
            case Mode::LineComment: {
                const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
                if (eol) {
                    p = eol + 1;
                    mode_ = resume_;
                } else {
                    // The mode stays LineComment, so the next block goes on inside the comment and
                    // none of its text is buffered.
                    p = end;
                }
                break;
            }
            case Mode::BlockComment:
                step = SkipBlockComment(p, end, final);
                break;
        }
        if (step == Step::NeedMore) {
            p = unit;
            needMore = true;
            break;
        }
    }
    const std::size_t used = static_cast<std::size_t>(p - begin);
    // Twice the rest is asked for: 100,000 bytes left are tried again at 200,000, and 1,000 left
    // at 65,536. A unit that arrives slowly is thus scanned a few times and not once per block.
    retryAt_ = needMore && !final ? std::max((text.size() - used) * 2, kMinRetrySize) : 0;
    return used;
}

// Blanks and comments between statements and between rows. A comment is entered as a mode of
// its own and read on block by block, so its text is never kept, however long it is.
SqlDumpParser::Step SqlDumpParser::SkipBetween(const char*& p, const char* end, bool final) {
    const char* start = p;
    // Bytes already skipped are reported as Done so that they are consumed. The next round then
    // starts at the undecided byte and answers NeedMore for it alone.
    const auto needMore = [&] { return p > start ? Step::Done : Step::NeedMore; };
    while (p < end) {
        const char c = *p;
        if (IsSpace(c)) {
            ++p;
        } else if (c == '#' || c == '-') {
            // Three bytes are needed to tell a "--" comment. For a block ending in a line break
            // and "--", the line break is used and the two dashes are kept.
            if (c == '-' && end - p < 3 && !final) return needMore();
            if (!IsLineCommentStart(p, end)) break;
            resume_ = mode_;
            mode_ = Mode::LineComment;
            p += c == '#' ? 1 : 2;
            return Step::Done;
        } else if (c == '/' || c == '*') {
            if (end - p < 2) {
                if (!final) return needMore();
                break;
            }
            if (c == '*') {
                if (p[1] != '/') break;
                p += 2;  // the end of a conditional comment whose text was read as SQL
                continue;
            }
            if (p[1] != '*') break;
            CommentKind kind;
            const char* text = nullptr;
            if (ClassifyComment(p, end, final, kind, text) == kNeedMore) return needMore();
            p = text;
            if (kind == CommentKind::Run) continue;
            resume_ = mode_;
            mode_ = Mode::BlockComment;
            // The depth is kept in members because the comment can end many blocks later.
            innerAllowed_ = kind == CommentKind::Later ? 1 : 0;
            innerOpen_ = 0;
            return Step::Done;
        } else {
            break;
        }
    }
    return Step::Done;
}

// The text of a "/* */" comment up to its end; one for a later server version may hold one
// level of inner comments.
SqlDumpParser::Step SqlDumpParser::SkipBlockComment(const char*& p, const char* end, bool final) {
    const char* start = p;
    while (end - p >= 2) {
        if (p[0] == '*' && p[1] == '/') {
            p += 2;
            if (innerOpen_ == 0) {
                mode_ = resume_;
                return Step::Done;
            }
            --innerOpen_;
        } else if (p[0] == '/' && p[1] == '*' && innerOpen_ < innerAllowed_) {
            p += 2;
            ++innerOpen_;
        } else {
            ++p;
        }
    }
    // A last "*" or "/" may begin the comment's end or an inner one.
    if (p < end && !final && (*p == '*' || *p == '/'))
        return p > start ? Step::Done : Step::NeedMore;
    p = end;
    return Step::Done;
}

// Handles one statement from its first word. Only an INSERT or REPLACE with VALUES is left open,
// for its rows to follow; other statements must be whole in the text before they are used or
// skipped, so they fall under the limit of maxUnit_ too.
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
    if (SameWord(word, "DELIMITER") && IsSpace(*q)) return ParseDelimiter(p = q, end, final);
    if (SameWord(word, "INSERT") || SameWord(word, "REPLACE")) {
        const Step step = ParseInsertHead(p, end);
        // Done without Mode::Values means an INSERT of another form. p has not moved, and the
        // statement is skipped to its end below.
        if (step != Step::Done || mode_ == Mode::Values) return step;
    }
    const char* semicolon = nullptr;
    if (FindStatementEnd(start, end, delimiter_, semicolon) == kNeedMore) return Step::NeedMore;
    if (SameWord(word, "CREATE")) {
        // The statement is whole here, so a word running to its end is a word.
        const char* r = q;
        const auto nextWord = [&]() {
            SkipSpaceAndComments(r, semicolon, true);
            const char* w = r;
            while (r < semicolon && IsWordChar(*r)) ++r;
            return std::string_view(w, r - w);
        };
        for (;;) {
            // Words before TABLE are passed over, as in CREATE TEMPORARY TABLE. A character that
            // cannot be in a word, such as the "=" after DEFINER, gives an empty word, which ends
            // the loop.
            const std::string_view next = nextWord();
            // A routine, trigger or event is skipped whole, INSERTs in its body included.
            if (next.empty() || SameWord(next, "PROCEDURE") || SameWord(next, "FUNCTION") ||
                SameWord(next, "TRIGGER") || SameWord(next, "EVENT"))
                break;
            if (SameWord(next, "TABLE")) {
                const char* beforeIf = r;
                if (SameWord(nextWord(), "IF") && SameWord(nextWord(), "NOT") &&
                    SameWord(nextWord(), "EXISTS")) {
                    SkipSpaceAndComments(r, semicolon, true);
                } else {
                    // The words tried may have been the table's own name: in CREATE TABLE updated
                    // (…) the first test reads "updated", so r goes back to read it as an
                    // identifier.
                    r = beforeIf;
                    SkipSpaceAndComments(r, semicolon, true);
                }
                std::string table;
                if (ReadIdentifier(r, semicolon, table) == kNeedMore) break;
                SkipSpaceAndComments(r, semicolon, true);
                // Without a "(" after the name, as in CREATE TABLE … LIKE, there are no columns to
                // report.
                if (r < semicolon && *r == '(')
                    handler_.OnCreateTable(table, ColumnsOfCreateTable(r + 1, semicolon));
                break;
            }
        }
    }
    p = semicolon + delimiter_.size();
    return Step::Done;
}

// The client's DELIMITER line, as mysqldump writes it around routines and triggers: the
// statements up to the next one end with the word it gives.
SqlDumpParser::Step SqlDumpParser::ParseDelimiter(const char*& p, const char* end, bool final) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
    // The whole line is needed, or a word cut by the block's end would be taken for the delimiter:
    // ";" instead of ";;".
    if (!eol) {
        if (!final) return Step::NeedMore;
        eol = end;
    }
    const char* q = p;
    while (q < eol && IsSpace(*q)) ++q;
    const char* word = q;
    while (q < eol && !IsSpace(*q)) ++q;
    if (q == word) ThrowNotDump(kNoDelimiter);
    delimiter_.assign(word, q);
    // The line break itself is left, to be skipped as a blank.
    p = eol;
    return Step::Done;
}

// Reads up to and including VALUES on a copy of p. If the text ends before that, nothing is kept
// and the handler has not been called, so OnInsert comes once per INSERT however often its head is
// read.
SqlDumpParser::Step SqlDumpParser::ParseInsertHead(const char*& p, const char* end) {
    const char* q = p;
    std::string_view word;
    auto nextWord = [&]() -> Scan {
        if (SkipSpaceAndComments(q, end, false) == kNeedMore) return kNeedMore;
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
    if (SkipSpaceAndComments(q, end, false) == kNeedMore) return Step::NeedMore;
    std::string table;
    // An empty word means that the name is not a bare word, such as one in backquotes, and it is
    // read as an identifier from where q stands.
    if (!word.empty() && !SameWord(word, "INTO")) {
        table.assign(word);  // INSERT without INTO: the word read was the table
    } else if (ReadIdentifier(q, end, table) == kNeedMore) {
        return Step::NeedMore;
    }
    // Stays empty when the INSERT names no columns, and is passed on like that.
    std::vector<std::string> columns;
    if (SkipSpaceAndComments(q, end, false) == kNeedMore || q >= end) return Step::NeedMore;
    if (*q == '(') {
        ++q;
        for (;;) {
            if (SkipSpaceAndComments(q, end, false) == kNeedMore) return Step::NeedMore;
            std::string column;
            if (ReadIdentifier(q, end, column) == kNeedMore) return Step::NeedMore;
            columns.push_back(column);
            if (SkipSpaceAndComments(q, end, false) == kNeedMore || q >= end) return Step::NeedMore;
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
    // Sized only here. The slots of a row can be views into these strings, so the vector must not
    // be resized while a row is read.
    unescaped_.resize(static_cast<std::size_t>(plan_.slotCount));
    mode_ = Mode::Values;
    p = q;
    return Step::Done;
}

// Reads one "(…)" and reports it when whole. Values are views into the text where possible;
// decoded ones lie in unescaped_. Both can be overwritten or dropped after OnRow returns, so the
// handler must not keep the views.
SqlDumpParser::Step SqlDumpParser::ParseRow(const char*& p, const char* end) {
    const char* q = p;
    if (SkipBlanks(q, end, false) == kNeedMore || q >= end) return Step::NeedMore;
    if (*q != '(') ThrowNotDump(kExpectedRow, table_);
    ++q;
    // Columns that the row does not reach stay null, and values from an earlier attempt at the
    // same row are forgotten.
    for (auto& slot : slots_) slot = SqlValue{{}, true};
    inPlace_.clear();
    const std::size_t columnCount = plan_.slotOfColumn.size();
    for (std::size_t column = 0;; ++column) {
        if (SkipBlanks(q, end, false) == kNeedMore || q >= end) return Step::NeedMore;
        if (column == 0 && *q == ')') {
            ++q;
            break;
        }
        // A column with slot -1 is still scanned, to find where it ends, but it is neither decoded
        // nor stored.
        const int slot = column < columnCount ? plan_.slotOfColumn[column] : -1;
        if (column >= columnCount && !plan_.Empty()) ThrowNotDump(kTooManyValues, table_);
        SqlValue value{{}, false};
        if (*q == '_') {
            // A character set introducer (_binary '…', _binary b'…'): the literal after it is
            // the value; followed by "," or ")" it was a bare word.
            const char* w = q;
            std::string_view introducer;
            if (ReadWord(w, end, introducer) == kNeedMore) return Step::NeedMore;
            if (SkipBlanks(w, end, false) == kNeedMore || w >= end) return Step::NeedMore;
            if (*w != ',' && *w != ')') q = w;
        }
        // An "x" or "b" as the last byte of the text fails the test on q + 1 and falls to the bare
        // value below, which runs to the end and asks for more.
        if ((*q == 'x' || *q == 'X' || *q == 'b' || *q == 'B') && q + 1 < end && q[1] == '\'') {
            // A hex or bit string (X'…', b'…').
            const bool hex = *q == 'x' || *q == 'X';
            const char* open = q + 1;
            const char* w = open;
            bool escaped = false;
            if (ScanString(w, end, escaped) == kNeedMore) return Step::NeedMore;
            // Leaves out both quotes: for X'4D' w - open is 4 and the body is the 2 digits.
            const std::string_view body(open + 1, w - open - 2);
            if (slot >= 0) {
                auto& out = unescaped_[static_cast<std::size_t>(slot)];
                if (!(hex ? DecodeHex(body, out) : DecodeBits(body, out)))
                    ThrowNotDump(hex ? std::string_view(kBadHex) : std::string_view(kBadBits),
                                 table_);
                value.text = out;
            }
            q = w;
        } else if (*q == '\'' || *q == '"') {
            const char* open = q;
            bool escaped = false;
            if (ScanString(q, end, escaped) == kNeedMore) return Step::NeedMore;
            const std::string_view body(open + 1, q - open - 2);
            value.text = body;
            if (slot >= 0 && escaped) {
                // For a caller's block ownText_ is empty, so the test fails and the value is
                // unescaped into a copy; the caller's bytes are not changed.
                if (body.data() >= ownText_.data() &&
                    body.data() + body.size() <= ownText_.data() + ownText_.size()) {
                    // In the parser's own buffer: unescaped where it lies once the row is whole,
                    // since an unfinished row is read again from its start.
                    inPlace_.push_back({slot, *open});
                } else {
                    auto& out = unescaped_[static_cast<std::size_t>(slot)];
                    Unescape(body, *open, out);
                    value.text = out;
                }
            }
        } else {
            const char* start = q;
            // A bare value ends before a blank or a comment.
            while (q < end && *q != ',' && *q != ')' && !IsSpace(*q) && *q != '/' && *q != '*' &&
                   *q != '#')
                ++q;
            // More digits may follow in the next block: "12" at the end of the text could be the
            // start of "123".
            if (q >= end) return Step::NeedMore;
            const std::string_view token(start, q - start);
            // Two commas in a row, as in (1,,2), end up here.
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
            } else if (token.size() > 2 && token[0] == '0' && token[1] == 'b') {
                if (slot >= 0) {
                    auto& out = unescaped_[static_cast<std::size_t>(slot)];
                    if (!DecodeBits(token.substr(2), out)) ThrowNotDump(kBadBits, table_);
                    value.text = out;
                }
            } else {
                value.text = token;
            }
        }
        if (slot >= 0) slots_[static_cast<std::size_t>(slot)] = value;
        if (SkipBlanks(q, end, false) == kNeedMore || q >= end) return Step::NeedMore;
        if (*q == ')') {
            ++q;
            break;
        }
        if (*q != ',') ThrowNotDump(kNoCommaInRow, table_);
        ++q;
    }
    for (const auto& [slot, quote] : inPlace_) {
        SqlValue& value = slots_[static_cast<std::size_t>(slot)];
        // Writing here is possible because these views lie in buffer_. Unescaping does not
        // lengthen a text, so the result fits over its source: it\'s takes 5 bytes before and 4
        // after.
        char* text = const_cast<char*>(value.text.data());
        value.text = std::string_view(text, UnescapeInto(value.text, quote, text));
    }
    // With an empty plan the row is only passed over.
    if (!plan_.Empty()) handler_.OnRow(slots_);
    p = q;
    return Step::Done;
}

}  // namespace vorlat
