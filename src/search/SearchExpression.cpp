/*
 * Decides whether a text satisfies a search expression with alternatives, required words, excluded
 * words and wildcards. Both matchers start from the same normalised word list and test the
 * alternatives first, then the conditions. One works straight from the expression on each call;
 * the other sorts the words into two lists once and reuses them. They must be changed together,
 * since they are meant to give equal answers.
 */
#include "search/SearchExpression.h"

#include "platform/Cp1251.h"

namespace vorlat {
namespace {

// The normalised word list of an expression: trimmed, runs of blanks made one, split at the
// blanks, "_" made a blank and "/" made "~".
std::vector<std::string> WordsOf(std::string_view expression) {
    // The order of the replacements matters. Blanks become separators before "_" becomes a blank,
    // so "a_b c" gives "a b" and "c". Collapsing is repeated because one pass only halves a run:
    // four blanks become two, then one.
    std::string text(Trim(expression));
    while (text.find("  ") != std::string::npos) text = ReplaceAll(text, "  ", " ");
    text = ReplaceAll(text, " ", "\r\n");
    text = ReplaceAll(text, "_", " ");
    text = ReplaceAll(text, "/", "~");
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        // At least one word is always pushed, so an empty expression yields a single empty word,
        // which the matchers skip as a condition.
        words.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return words;
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view search,
                       std::string_view replacement) {
    // An empty search text would be found at every position without moving from forward, and the
    // loop would not end.
    if (search.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(search, from);
        if (at == std::string_view::npos) break;
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = at + search.size();
    }
    out.append(text.substr(from));
    return out;
}

std::size_t WildcardPosition(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || text.empty()) return 0;
    // Without a wildcard an ordinary search is enough; adding 1 keeps position 0 free to mean no
    // match.
    if (pattern.find('?') == std::string_view::npos) {
        const std::size_t at = text.find(pattern);
        return at == std::string_view::npos ? 0 : at + 1;
    }
    if (text.size() < pattern.size()) return 0;
    // For "b?d" in "abcd" the start at 0 fails on the first character, the start at 1 agrees
    // throughout, and the result is 2.
    for (std::size_t p = 0; p + pattern.size() <= text.size(); ++p) {
        std::size_t k = 0;
        while (k < pattern.size() && (pattern[k] == '?' || pattern[k] == text[p + k])) ++k;
        if (k == pattern.size()) return p + 1;
    }
    return 0;
}

bool MatchExpression(std::string_view expression, std::string_view text) {
    std::vector<std::string> words = WordsOf(expression);
    bool answer = false;
    for (std::string& word : words) {
        if (word.empty() || word.front() != '~') continue;
        // The mark is removed from the list itself, even after a hit, so the second pass sees the
        // word as an ordinary condition. Thus "a ~b" accepts "b" through the alternative but
        // rejects "a", where the condition b fails.
        word.erase(0, 1);
        if (!answer) answer = Occurs(word, text);
    }
    if (answer) return true;
    // Starts as true, so an expression without conditions accepts any text.
    answer = true;
    for (std::string& word : words) {
        if (word.empty()) continue;
        if (word.front() == '+') {
            // A lone "+" leaves an empty pattern, which never occurs, so the expression fails
            // here; a lone "-" below holds for the same reason.
            word.erase(0, 1);
            if (answer) answer = Occurs(word, text);
        } else if (word.front() == '-') {
            word.erase(0, 1);
            if (answer) answer = !Occurs(word, text);
        } else if (answer) {
            answer = Occurs(word, text);
        }
        if (!answer) break;
    }
    return answer;
}

ParsedExpression::ParsedExpression(std::string_view expression) {
    for (std::string& word : WordsOf(expression)) {
        if (!word.empty() && word.front() == '~') {
            word.erase(0, 1);
            alternatives_.push_back(word);
        }
        // A lone "~" ends here: it stays among the alternatives as an empty pattern that never
        // matches and adds no condition.
        if (word.empty()) continue;
        if (word.front() == '+')
            conditions_.push_back({word.substr(1), true});
        else if (word.front() == '-')
            conditions_.push_back({word.substr(1), false});
        else
            conditions_.push_back({word, true});
    }
}

// One alternative is enough and skips the conditions, even an excluded word: "~a -b" accepts "ab".
bool ParsedExpression::Matches(std::string_view text) const {
    for (const std::string& alternative : alternatives_)
        if (Occurs(alternative, text)) return true;
    for (const Condition& c : conditions_)
        if (Occurs(c.pattern, text) != c.mustOccur) return false;
    return true;
}

}  // namespace vorlat
