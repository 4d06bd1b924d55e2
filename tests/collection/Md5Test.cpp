/*
 * Checks the MD5 code and the text form of a cache that finds a file's digest by its name and a
 * pair of numbers. Digests are compared as hex text, and the hex reader is tested by turning its
 * result back into text. The cache test first parses a good text and looks names up in it, then
 * parses damaged texts into the same object.
 */
#include <gtest/gtest.h>

#include <string>

#include "collection/Md5Cache.h"
#include "platform/Md5.h"

namespace vorlat {
namespace {

TEST(Md5Test, GivesTheDigestsOfTheStandardsExamples) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    Md5 md5;
    for (const auto& [text, digest] : cases) {
        // Fed in two parts, and reused after Finish.
        md5.Update(text.data(), text.size() / 2);
        // The half rounds down: "abc" goes in as "a" and "bc", "a" as nothing and then one byte.
        // The 80 digits go in as 40 and 40, so MD5's 64-byte block fills up inside the second
        // call.
        md5.Update(text.data() + text.size() / 2, text.size() - text.size() / 2);
        EXPECT_EQ(Md5Hex(md5.Finish()), digest) << text;
    }
}

TEST(Md5Test, HexIsReadInEitherLetterCaseAndNothingElse) {
    Md5Digest digest{};
    ASSERT_TRUE(ParseMd5Hex("900150983CD24FB0D6963F7D28E17F72", digest));
    EXPECT_EQ(Md5Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
    for (const char* bad :
         {"", "900150983cd24fb0d6963f7d28e17f7", "900150983cd24fb0d6963f7d28e17f7g",
          "900150983cd24fb0d6963f7d28e17f72 "})
        EXPECT_FALSE(ParseMd5Hex(bad, digest)) << bad;
}

TEST(Md5CacheTest, ReadsWhatItWroteAndRefusesEveryDamagedForm) {
    const std::string good =
        "vorlat-md5-cache 1\r\n"
        "900150983cd24fb0d6963f7d28e17f72 3 17 /lib/1000/a%0Ab%25c \r\n"
        "d41d8cd98f00b204e9800998ecf8427e 0 -5 /lib/1000/empty\r\n"
        "end 2\r\n";
    Md5Cache cache;
    ASSERT_TRUE(cache.Parse(good));
    Md5Digest digest{};
    // Control bytes, "%" and a blank at the end of a name come back as they were.
    EXPECT_TRUE(cache.Find("/lib/1000/a\nb%c ", {3, 17}, digest));
    EXPECT_EQ(Md5Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
    // The name alone is not enough: the line holds 3 and 17, so asking with 18 finds nothing.
    EXPECT_FALSE(cache.Find("/lib/1000/a\nb%c ", {3, 18}, digest)) << "a newer file";
    EXPECT_TRUE(cache.Find("/lib/1000/empty", {0, -5}, digest));

    const std::string damaged[] = {
        "",
        "vorlat-md5-cache 2\r\nend 0\r\n",
        "vorlat-md5-cache 1\r\n900150983cd24fb0d6963f7d28e17f72 3 17 /a\r\n",  // cut short
        "vorlat-md5-cache 1\r\n900150983cd24fb0d6963f7d28e17f72 3 17 /a\r\nend 3\r\n",
        "vorlat-md5-cache 1\r\n900150983cd24fb0d6963f7d28e17f7 3 17 /a\r\nend 1\r\n",
        "vorlat-md5-cache 1\r\n900150983cd24fb0d6963f7d28e17f72 x 17 /a\r\nend 1\r\n",
        "vorlat-md5-cache 1\r\n900150983cd24fb0d6963f7d28e17f72 3 17 /a%4\r\nend 1\r\n",
        "vorlat-md5-cache 1\r\nend 0\r\nend 0\r\n",
    };
    for (const std::string& text : damaged) {
        EXPECT_FALSE(cache.Parse(text)) << text;
        // The first damaged text meets the two entries of the good one, so a refusal must also
        // drop what was loaded before.
        EXPECT_EQ(cache.Size(), 0u) << text;
    }
}

}  // namespace
}  // namespace vorlat
