#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// Every occurrence of search replaced, scanning on after each replacement, so replacements are
// never scanned again; an empty search text changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view search,
                       std::string_view replacement);

// The 1-based position of the first place where pattern agrees with text, a "?" in the pattern
// agreeing with any one character; 0 when there is none, or pattern or text is empty.
std::size_t WildcardPosition(std::string_view pattern, std::string_view text);

// Whether text satisfies the search expression: words separated by blanks, "_" a blank inside a
// word, "~" or "/" in front of an alternative, "+" of a required and "-" of an excluded word,
// "?" any one character. Exact comparison: callers upper-case both sides. Takes the expression
// apart for every call; the reference for ParsedExpression.
bool MatchExpression(std::string_view expression, std::string_view text);

// An expression taken apart once, for many texts: the same answers as MatchExpression. A text
// satisfies it when one alternative occurs, or else when every condition holds (the
// alternatives are among the conditions again, without their mark).
class ParsedExpression {
public:
    struct Condition {
        std::string pattern;
        bool mustOccur;  // false: must not occur
    };

    explicit ParsedExpression(std::string_view expression);

    bool Matches(std::string_view text) const;
    const std::vector<std::string>& Alternatives() const { return alternatives_; }
    const std::vector<Condition>& Conditions() const { return conditions_; }

private:
    std::vector<std::string> alternatives_;
    std::vector<Condition> conditions_;
};

// Whether pattern occurs in text ("?" any one character): WildcardPosition(...) > 0.
inline bool Occurs(std::string_view pattern, std::string_view text) {
    return WildcardPosition(pattern, text) > 0;
}

}  // namespace vorlat
