/*
 * Reads random files through TextBlockReader in blocks of 16 bytes, so that even short texts need
 * several. Next hands out a view of one block at a time until it returns false. The tests copy
 * each view into a joined text at once, check the rule for where a block may end, and finally
 * compare the joined text with the file, so that no byte is lost, doubled or changed.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TempFolder.h"
#include "Utf8Oracle.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "platform/TextBlockReader.h"

using namespace vorlat;
using namespace vorlat::test;

TEST(TextBlockReader, BlocksEndAtLineBreaksAndJoinToTheFile) {
    std::mt19937 random(3);
    const char* breaks[] = {"\n", "\r", "\r\n"};
    for (int round = 0; round < 50; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 30);
        for (int i = 0; i < lines; ++i) {
            text += std::string(random() % 40, 'x');
            // An empty line can make two breaks into one: "\r" followed by "\n" is a CR LF pair in
            // the file. The checks below therefore look at the text and not at the breaks drawn.
            text += breaks[random() % 3];
        }
        if (random() % 2) text += "tail";
        test::TempFolder folder;
        const std::string path = folder.Write("t.txt", text);

        // Lines run up to 39 characters, so a block has to grow beyond 16 when no break comes
        // sooner.
        TextBlockReader reader(FilePath(path), TextBlockReader::Cut::AtLineBreak, 16);
        std::string joined;
        for (std::string_view block; reader.Next(block);) {
            ASSERT_FALSE(block.empty());
            joined += block;
            // A block ends the text, or with LF, or with a CR whose next byte is no LF.
            if (joined.size() < text.size()) {
                ASSERT_TRUE(block.back() == '\n' || block.back() == '\r') << round;
                // The index is the first byte after the block. A pair cut in two would look like
                // two line breaks to whoever splits the blocks into lines.
                ASSERT_FALSE(block.back() == '\r' && text[joined.size()] == '\n') << round;
            }
        }
        EXPECT_EQ(joined, text) << round;
    }
}

// Cut at characters, a block never outgrows its size, even inside one long line, and never
// splits a UTF-8 sequence: each block of a valid text is valid on its own.
TEST(TextBlockReader, CharacterBlocksStayWithinTheirSizeAndKeepSequencesWhole) {
    std::mt19937 random(5);
    const char* pieces[] = {"a", "\xD0\x96", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n"};
    for (int round = 0; round < 50; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 400);
        // Even rounds draw from the first four pieces and so have no line break at all; odd rounds
        // may have some.
        for (int i = 0; i < count; ++i) text += pieces[random() % (round % 2 ? 5 : 4)];
        test::TempFolder folder;
        const std::string path = folder.Write("t.xml", text);

        TextBlockReader reader(FilePath(path), TextBlockReader::Cut::AtCharacter, 16);
        std::string joined;
        for (std::string_view block; reader.Next(block);) {
            ASSERT_FALSE(block.empty());
            // The size is a limit and not a promise: after fifteen letters a four-byte character
            // no longer fits, so the block must end at 15.
            ASSERT_LE(block.size(), 16u);
            ASSERT_TRUE(IsValidUtf8(block)) << round;
            joined += block;
        }
        EXPECT_EQ(joined, text) << round;
    }
}

TEST(TextBlockReader, MissingFileOrFolderThrows) {
    test::TempFolder folder;
    // The constructor itself throws, before any call of Next.
    EXPECT_THROW(TextBlockReader(FilePath(folder.File("missing.xml"))), PlatformError);
    EXPECT_THROW(TextBlockReader(FilePath(folder.Path())), PlatformError);
}
