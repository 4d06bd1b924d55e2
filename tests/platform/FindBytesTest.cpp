#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/FindBytes.h"

using namespace vorlat;

// Both searches work sixteen bytes a step with a byte-wise tail: on random texts of a small
// alphabet, at every length around those steps, they must answer as the standard searches do.
TEST(FindBytes, AgreeWithTheStandardSearchesOnRandomTexts) {
    std::mt19937 random(11);
    const std::string alphabet = "ab \"\r\n";
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 80, 'a');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        std::string needle(1 + random() % 7, 'a');
        for (char& c : needle) c = alphabet[random() % 4];
        ASSERT_EQ(FindText(text, needle), std::string_view(text).find(needle))
            << testing::PrintToString(text) << " " << needle;
        const std::size_t from = text.empty() ? 0 : random() % (text.size() + 1);
        const std::size_t expected = text.find_first_of("\r\n", from);
        ASSERT_EQ(FindLineBreak(text, from), expected == std::string::npos ? text.size() : expected)
            << testing::PrintToString(text) << " from " << from;
    }
    EXPECT_EQ(FindText("abc", ""), 0u);
    EXPECT_EQ(FindText("ab", "abc"), std::string_view::npos);
}
