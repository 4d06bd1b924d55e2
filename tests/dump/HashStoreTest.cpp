#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dump/HashStore.h"

using namespace vorlat;

namespace {

std::string HexText(std::mt19937_64& random, int digits) {
    std::string text;
    for (int i = 0; i < digits; ++i) text += "0123456789ABCDEF"[random() & 15];
    return text;
}

}  // namespace

// Every hash comes back as the table wrote it: kept as bytes where the letters allow, as text
// where they would not come back the same.
TEST(HashStore, HashesComeBackLetterForLetter) {
    const struct {
        const char* md5;
        const char* crc32;
        const char* edonkey;
        const char* tth;
    } rows[] = {
        {"7B2A4D53FDE834E801C26A2BAB7E0240", "1A2B3C4D", "0123456789ABCDEF0123456789ABCDEF",
         "ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "1a2b3c4d", "0123456789abcdef0123456789abcdef", ""},
        {"BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB", "", "", ""},
        {"CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", "1a2B3c4D", "short", "lower case tth"},
        // The last letter of a 39-letter text holds three bits more than a root: not a root.
        {"DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", "00000000", "",
         "ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBJ"},
        {"not an md5", "12345678", "", "ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI"},
    };
    HashStore store;
    for (const auto& row : rows) store.Add(row.md5, row.crc32, row.edonkey, row.tth);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.md5);
        FileHashTexts found;
        ASSERT_TRUE(store.Find(row.md5, found));
        EXPECT_EQ(found.crc32, row.crc32);
        EXPECT_EQ(found.edonkey, row.edonkey);
        EXPECT_EQ(found.tth, row.tth);
    }
    FileHashTexts found;
    EXPECT_TRUE(store.Find("7b2a4d53fde834e801c26a2bab7e0240", found));  // letter case ignored
    EXPECT_FALSE(store.Find("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE", found));
    EXPECT_FALSE(store.Find("", found));
}

// The look-up guesses a key's place from its first bytes; MD5s crowded into one corner, and
// keys between and beyond the stored ones, are still found or not found rightly.
TEST(HashStore, FindsEveryKeyHoweverTheKeysAreSpread) {
    std::mt19937_64 random(7);
    for (const std::string prefix : {std::string(), std::string(12, '0'), std::string(16, 'F')}) {
        SCOPED_TRACE(prefix);
        HashStore store;
        std::vector<std::string> keys;
        for (int i = 0; i < 5000; ++i) {
            keys.push_back(prefix + HexText(random, 32 - int(prefix.size())));
            store.Add(keys.back(), HexText(random, 8), "", "");
        }
        FileHashTexts found;
        for (const std::string& key : keys) ASSERT_TRUE(store.Find(key, found)) << key;
        for (int i = 0; i < 2000; ++i) {
            const std::string other = prefix + HexText(random, 32 - int(prefix.size()));
            const bool stored = std::find(keys.begin(), keys.end(), other) != keys.end();
            EXPECT_EQ(store.Find(other, found), stored);
        }
        EXPECT_FALSE(store.Find(std::string(32, '0'), found) &&
                     std::find(keys.begin(), keys.end(), std::string(32, '0')) == keys.end());
    }
}
