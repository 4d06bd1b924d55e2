/*
 * Compares the matcher with a plain substring search and with hand-written results. A scan reports
 * pattern ids per occurrence, and EqualPatterns then widens an id to the ids of all patterns with
 * the same text. Sets of ids are compared, so neither order nor repeats matter, except in the test
 * that counts the raw finds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalog/TthMatcher.h"

using namespace vorlat;
using Ids = std::set<std::uint32_t>;

namespace {

// Empty patterns are skipped because std::string::find reports an empty string at position 0 of
// any text, while the matcher is expected never to find one.
Ids Reference(const std::vector<std::string>& patterns, const std::string& text) {
    Ids ids;
    for (std::uint32_t i = 0; i < patterns.size(); ++i)
        if (!patterns[i].empty() && text.find(patterns[i]) != std::string::npos) ids.insert(i);
    return ids;
}

// The matcher gets views into the caller's strings, so patterns must stay unchanged until the last
// EqualPatterns call.
Ids Matched(const std::vector<std::string>& patterns, const std::string& text) {
    TthMatcher matcher(static_cast<std::uint32_t>(patterns.size()),
                       [&](std::uint32_t id) { return std::string_view(patterns[id]); });
    std::vector<std::uint32_t> found;
    matcher.Scan(text, found);
    Ids ids;
    for (std::uint32_t id : found)
        matcher.EqualPatterns(id, [&](std::uint32_t equal) { ids.insert(equal); });
    return ids;
}

}  // namespace

TEST(TthMatcher, FindsEveryPatternThatOccursCaseSensitively) {
    struct Case {
        std::vector<std::string> patterns;
        std::string text;
        Ids found;
    };
    // In "xxABCDxx" pattern 0 starts at offset 2 and pattern 2 at offset 3, so a hit must not make
    // the scan jump over an overlapping one. The row with two "ABC" expects both ids, though the
    // text holds it once.
    const Case cases[] = {
        {{"ABC", "abc", "BCD"}, "xxABCDxx", {0, 2}},
        {{"AAA"}, "AAAA", {0}},
        {{"ABC", "ABC", "", "XYZ"}, "ABC", {0, 1}},
        {{"LONGER THAN TEXT"}, "LONGER", {}},
        {{"AB", "B", "ABCD"}, "zABCD", {0, 1, 2}},
        {{"EDGE"}, "EDGE..EDGE", {0}},
        {{""}, "anything", {}},
        {{"Q"}, "", {}},
        {{"\xc0\xc1?", "a b"}, "x\xc0\xc1?ya b", {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(Matched(c.patterns, c.text), c.found) << c.text;
}

// A TTH that many records share, found many times, costs a find per occurrence, not one per
// record and occurrence.
TEST(TthMatcher, EqualPatternsAreFoundOncePerOccurrence) {
    const std::vector<std::string> patterns(1000, "ABC");
    TthMatcher matcher(1000, [&](std::uint32_t id) { return std::string_view(patterns[id]); });
    std::vector<std::uint32_t> found;
    matcher.Scan("ABC ABC ABC", found);
    // Three occurrences give three finds, not 3000; the thousand ids appear when one find is
    // widened.
    ASSERT_EQ(found.size(), 3u);
    Ids ids;
    matcher.EqualPatterns(found[0], [&](std::uint32_t id) { ids.insert(id); });
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(TthMatcher, AgreesWithPlainSearchOnRandomTexts) {
    std::mt19937 random(7);
    // Letters written twice in the alphabet are drawn twice as often: A holds 2 of the 14 places
    // in the text's alphabet.
    const auto pick = [&](std::string_view alphabet, std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        // A small alphabet makes occurrences and overlaps common; the text adds bytes that no
        // pattern holds, lower case among them.
        const std::string text = pick("ABAB2Cab <=\"/\n", 50 + random() % 400);
        std::vector<std::string> patterns;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Lengths run from 0 to 7, so empty patterns and single letters are mixed in. Patterns
            // cut from the text are sure to occur, the others occur by chance.
            const std::size_t length = random() % 8;
            if (random() % 3 == 0 && text.size() > length) {
                patterns.push_back(text.substr(random() % (text.size() - length), length));
            } else {
                patterns.push_back(pick("AB2C", length));
            }
        }
        ASSERT_EQ(Matched(patterns, text), Reference(patterns, text)) << "round " << round;
    }
}
