/*
 * Writes random texts with mixed line breaks to a file and reads them back in blocks, which must
 * be non-empty and join to the same bytes. A second test expects the constructor itself to throw
 * for a path that cannot be read as a file.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "catalog/TextBlockReader.h"
#include "common/TempFolder.h"
#include "platform/PlatformError.h"

using namespace vorlat;

TEST(TextBlockReader, BlocksEndAtLineBreaksAndJoinToTheFile) {
    // The fixed seed gives the same texts on each run, so a reported round can be repeated.
    std::mt19937 random(3);
    const char* breaks[] = {"\n", "\r", "\r\n"};
    for (int round = 0; round < 50; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 30);
        for (int i = 0; i < lines; ++i) {
            text += std::string(random() % 40, 'x');
            text += breaks[random() % 3];
        }
        // About half the rounds end without a line break. With no lines and no tail the file is
        // empty, and the loop must then deliver no block.
        if (random() % 2) text += "tail";
        test::TempFolder folder;
        const std::string path = folder.Write("t.txt", text);

        TextBlockReader reader(path, 16);
        std::string joined;
        for (std::string_view block; reader.Next(block);) {
            ASSERT_FALSE(block.empty());
            joined += block;
            // A block ends the text, or with LF, or with a CR whose next byte is no LF.
            if (joined.size() < text.size()) {
                ASSERT_TRUE(block.back() == '\n' || block.back() == '\r') << round;
                // The block is already part of joined, so this index is the first byte after it;
                // the size check above keeps it in range.
                ASSERT_FALSE(block.back() == '\r' && text[joined.size()] == '\n') << round;
            }
        }
        EXPECT_EQ(joined, text) << round;
    }
}

TEST(TextBlockReader, MissingFileOrFolderThrows) {
    test::TempFolder folder;
    EXPECT_THROW(TextBlockReader(folder.File("missing.xml")), PlatformError);
    EXPECT_THROW(TextBlockReader(folder.Path()), PlatformError);
}
