/*
 * Holds three ways of answering a search expression to the same results: MatchExpression on one
 * text, ParsedExpression parsed once and applied to many texts, and SearchCatalog scanning a whole
 * catalogue. A table fixes the meaning of the marks and wildcards, and random expressions then
 * look for disagreements. MatchExpression serves as the reference in the random test.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/CatalogCommands.h"
#include "catalog/CatalogLists.h"
#include "platform/Cp1251.h"
#include "search/ResultRows.h"
#include "search/SearchExpression.h"

using namespace vorlat;

namespace {

// The catalogue search of each expression over one-record catalogues, so that the bulk scan
// answers the same questions as the matcher.
bool BulkMatches(std::string_view expression, std::string_view title) {
    CatalogLists catalog;
    catalog.Add({.title = title});
    ResultRows rows(catalog);
    SearchCatalog(catalog, expression, rows);
    // The catalogue has one record, so the result has one row or none.
    return rows.Size() == 1;
}

}  // namespace

TEST(SearchExpression, AnswersForOneText) {
    const char* text = "LINEAR ALGEBRA SMITH 1999 320";
    struct Case {
        const char* expression;
        bool answer;
    };
    // Plain and "+" words must all be found, and a "-" word must be absent. Of the words marked
    // "~" or "/" one is enough, but one is needed: "~BROWN ALGEBRA" fails although ALGEBRA is
    // there. A hit on such a word also outweighs an exclusion, as "~SMITH -ALGEBRA" shows. A slash
    // inside a word does not split it, "_" matches a blank, and "?" needs a real character, so
    // "320?" fails at the end of the text.
    const Case cases[] = {
        {"", true},
        {"ALGEBRA", true},
        {"GEBRA", true},
        {"algebra", false},
        {"SMITH ALGEBRA", true},
        {"SMITH +ALGEBRA", true},
        {"SMITH -ALGEBRA", false},
        {"SMITH -JONES", true},
        {"~JONES ~SMITH", true},
        {"~JONES ~BROWN", false},
        {"/JONES /SMITH", true},
        {"JONES/SMITH", false},
        {"~BROWN ALGEBRA", false},
        {"~SMITH -ALGEBRA", true},
        {"LINEAR_ALGEBRA", true},
        {"ALGEBRA_LINEAR", false},
        {"SM?TH", true},
        {"19?9", true},
        {"320?", false},
        {"?320", true},
        {"ALGEBRA   SMITH", true},
        {"+", false},
        {"-", true},
        {"~", true},
        {"~-JONES", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchExpression(c.expression, text), c.answer) << c.expression;
        EXPECT_EQ(ParsedExpression(c.expression).Matches(text), c.answer) << c.expression;
    }
    // The catalogue search upper-cases the expression, so "algebra" is found there; the search
    // text is the title line, a blank, the MD5 and a blank.
    EXPECT_TRUE(BulkMatches("algebra", text));
    EXPECT_TRUE(BulkMatches("320?", text));
    // With an empty MD5 the title is followed by two blanks, which two wildcards can match but
    // three cannot.
    EXPECT_TRUE(BulkMatches("320??", text));
    EXPECT_FALSE(BulkMatches("320???", text));
}

TEST(SearchExpression, ReplaceAllAndWildcardPosition) {
    // One pass from left to right, without looking again at what was replaced: of three blanks the
    // first two become one and the third stays, leaving two.
    EXPECT_EQ(ReplaceAll("a   b", "  ", " "), "a  b");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    // Positions count from 1, and 0 means not found, which is also the answer for an empty pattern
    // or text.
    EXPECT_EQ(WildcardPosition("B?D", "ABCD"), 2u);
    EXPECT_EQ(WildcardPosition("?", "A"), 1u);
    EXPECT_EQ(WildcardPosition("??", "A"), 0u);
    EXPECT_EQ(WildcardPosition("", "A"), 0u);
    EXPECT_EQ(WildcardPosition("A", ""), 0u);
    EXPECT_EQ(WildcardPosition("CD", "ABCD"), 3u);
}

// The parsed form and the bulk scan agree with the matcher on random expressions over random
// texts: words, the marks ~ / + - _ ?, and runs of blanks.
TEST(SearchExpression, ParsedAndBulkSearchAgreeWithTheMatcher) {
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(11);
    const std::string letters = "AB C?";
    const auto randomText = [&](std::size_t most) {
        std::string text;
        const std::size_t length = random() % most;
        for (std::size_t i = 0; i < length; ++i) text += "ABC "[random() % 4];
        return text;
    };
    const char* marks[] = {"", "", "~", "/", "+", "-"};
    std::vector<std::string> titles;
    for (int i = 0; i < 300; ++i) titles.push_back(randomText(12));
    CatalogLists catalog;
    for (const auto& title : titles) catalog.Add({.title = title, .md5 = "M", .tth = "T"});

    for (int round = 0; round < 3000; ++round) {
        std::string expression;
        const int words = static_cast<int>(random() % 4);
        for (int w = 0; w < words; ++w) {
            // With no blanks drawn, the mark lands inside the previous word, which tests marks
            // that do not start a word.
            expression += std::string(random() % 3, ' ');
            expression += marks[random() % 6];
            const std::size_t length = random() % 4;
            for (std::size_t i = 0; i < length; ++i) expression += "ABC_?/"[random() % 6];
        }
        // Parsed once for ten texts, so a match that left state behind would show in a later one.
        const ParsedExpression parsed(expression);
        for (int t = 0; t < 10; ++t) {
            const std::string text = randomText(14);
            ASSERT_EQ(parsed.Matches(text), MatchExpression(expression, text))
                << "[" << expression << "] [" << text << "]";
        }
        ResultRows rows(catalog);
        // The scan upper-cases the expression, but no lower-case letters are generated, so the
        // comparison stays fair.
        SearchCatalog(catalog, expression, rows);
        std::vector<std::uint32_t> expected, got;
        for (std::uint32_t i = 0; i < titles.size(); ++i)
            if (MatchExpression(expression, titles[i] + " M T")) expected.push_back(i);
        for (std::size_t r = 0; r < rows.Size(); ++r) {
            std::uint32_t record = 0;
            rows.RecordOf(r, record);
            got.push_back(record);
        }
        // Record numbers are compared in order, so the scan must give ascending records without
        // repeats.
        ASSERT_EQ(got, expected) << "[" << expression << "]";
    }
}
