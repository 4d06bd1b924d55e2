/*
 * Pins down the Russian sorting order of 1251 texts, in which the places of the letters count
 * first, then accents, then marks such as the hyphen. The first test holds CompareRussianOrder to
 * a list of pairs and runs on any platform. The second, on Windows, compares it with the system's
 * own answers and, for a Russian user, with CompareUserLocale. Results pass through Sign, since
 * only their direction matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/LocaleOrder.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace vorlat;

namespace {

int Sign(int order) {
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

TEST(CompareRussianOrder, PlacesThenAccentsThenTieBreakers) {
    struct Case {
        const char* a;  // UTF-8
        const char* b;
        int order;
    };
    // The levels show best in "ё-" against "-е": the letters are equal, so the accent decides for
    // the first text. Were hyphens weighed before accents, the one nearer the start would win, as
    // in "-ab" against "a-b".
    const Case cases[] = {
        {"10.0.0.1:8080", "10.0.0.10:80", -1},  // ':' before '0'
        {".", "1", -1},
        {":", ".", 1},
        {" ", "!", -1},
        {"+", "1", -1},
        {"9", "a", -1},
        {"Z", "а", -1},
        {"abc", "ABC", 0},
        {"ёлка", "ЁЛКА", 0},
        {"ё", "е", 1},
        {"ё", "еа", -1},  // the accent counts only after the letters
        {"ёа", "её", -1},
        {"ё-", "-е", 1},
        {"ї", "і", 1},
        {"ґ", "д", -1},
        {"я", "яя", -1},
        {"a-c", "ab", 1},  // the hyphen has no place of its own
        {"co-op", "coop", 1},
        {"ab", "a-b", -1},
        {"-ab", "a-b", 1},  // a tie-breaker nearer the start weighs more
        {"a-b", "ab-", 1},
        {"a--b", "a-b", 1},
        {"a'b", "a-b", -1},
        {"a\x01z", "a\x02z", -1},
        {"a b", "a-b", -1},
        {"a\xC2\xADz", "az", 0},  // soft hyphen
        {"", "-", -1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        const std::string a = Utf8ToCp1251(c.a), b = Utf8ToCp1251(c.b);
        EXPECT_EQ(Sign(CompareRussianOrder(a, b)), c.order);
        // Sorting needs this symmetry: swapped texts must give the opposite sign, and equal ones
        // zero again.
        EXPECT_EQ(Sign(CompareRussianOrder(b, a)), -c.order);
    }
}

#ifdef _WIN32
// The table against the system: every single byte with every other, and every text of up to
// two bytes from a sample of each kind of byte with every other.
TEST(CompareRussianOrder, AgreesWithWindows) {
    const LCID russian = MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT);
    // CompareUserLocale depends on the user's settings, so its answer is compared only when their
    // language is Russian.
    const bool userIsRussian = PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) == LANG_RUSSIAN;
    std::vector<std::string> texts;
    for (int b = 1; b < 256; ++b) texts.push_back(std::string(1, char(b)));
    const std::string sample = Utf8ToCp1251(" !.:+09aAzN№™бБёЁеЕіїІЇўу'-\x01\x1F—\xC2\xAD");
    for (char x : sample)
        for (char y : sample) texts.push_back(std::string{x, y});
    texts.push_back("10.0.0.1:8080");
    texts.push_back("10.0.0.10:80");
    int failures = 0;
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            // The system answers 1, 2 or 3 for less, equal and greater, so taking away CSTR_EQUAL
            // (2) gives -1, 0 or 1, as Sign does. A failed call returns 0 and becomes -2, which
            // matches no sign and is counted as a failure.
            const int windows = CompareStringA(russian, NORM_IGNORECASE, a.data(), int(a.size()),
                                               b.data(), int(b.size())) -
                                CSTR_EQUAL;
            const int ours = Sign(CompareRussianOrder(a, b));
            const int user = Sign(CompareUserLocale(a, b));
            const bool agree = ours == windows && (!userIsRussian || user == ours);
            // There are over a million pairs, so all mismatches are counted but only the first
            // twenty are printed.
            if (!agree && ++failures <= 20)
                ADD_FAILURE() << Cp1251ToUtf8(a) << " | " << Cp1251ToUtf8(b) << ": Windows "
                              << windows << ", table " << ours << ", user " << user;
        }
    }
    EXPECT_EQ(failures, 0);
}
#endif
