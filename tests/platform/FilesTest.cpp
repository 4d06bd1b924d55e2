/*
 * Writes, reads and replaces whole files in a temporary folder, and checks both the bytes and what
 * is left on disk. Names are 1251 text, which FilePath takes for the calls under test and
 * NativePath turns into paths for std::filesystem. Failures are expected as PlatformError. The
 * replace tests count the folder's entries afterwards, because a temporary file left behind would
 * show up there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"

using namespace vorlat;
using vorlat::test::TempFolder;

TEST(Files, WritesLinesWithCrLfAndReadsThemBackByteForByte) {
    TempFolder dir;
    const std::string name = dir.File(Utf8ToCp1251("список.txt"));
    // The bytes E0 FF are not valid UTF-8, so they come back only if nothing converts the
    // contents. The empty last line is written as a CR LF of its own, which is why three lines are
    // read back.
    WriteLines(FilePath(name), {"a", "\xE0\xFF", ""});
    EXPECT_EQ(dir.Read(Utf8ToCp1251("список.txt")), "a\r\n\xE0\xFF\r\n\r\n");
    EXPECT_EQ(ReadLines(FilePath(name)), (std::vector<std::string>{"a", "\xE0\xFF", ""}));
    EXPECT_TRUE(FileExists(FilePath(name)));
    EXPECT_FALSE(FileExists(FilePath(dir.Path())));
    EXPECT_TRUE(DirectoryExists(FilePath(dir.Path())));
}

TEST(Files, MissingFileOrFolderRaisesWithThePath) {
    TempFolder dir;
    try {
        ReadFileBytes(FilePath(dir.File("none.txt")));
        // Reached only when nothing was thrown; FAIL leaves the test by a return, so the handler
        // below does not see it.
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("none.txt"), std::string::npos);
    }
    // Linux lets a folder be opened for reading and fails only at the read, so a check of the
    // opening alone would not do.
    EXPECT_THROW(ReadFileBytes(FilePath(dir.Path())), PlatformError);
    EXPECT_THROW(WriteFileBytes(FilePath(dir.File("missing/out.txt")), "x"), PlatformError);
    EXPECT_THROW(WriteFileBytes(FilePath(""), "x"), PlatformError);
}

TEST(Files, FailedReplaceLeavesNoTemporaryBehind) {
    TempFolder dir;
    dir.Write("out.txt/inner", "x");  // a folder stands where the file should go
    EXPECT_THROW(WriteFileBytes(FilePath(dir.File("out.txt")), "new"), PlatformError);
    // The iterator does not go into subfolders, so the one entry is the folder "out.txt" itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(NativePath(dir.Path())), {}), 1);
    EXPECT_EQ(dir.Read("out.txt/inner"), "x");
}

// On Windows a rename over an existing file fails, so saving over a file is a case of its own.
TEST(Files, SavingOverAnExistingFileReplacesItWhole) {
    TempFolder dir;
    const std::string name = dir.File(Utf8ToCp1251("старый список.txt"));
    // The old text is the longer one, so writing over it without cutting the file would leave its
    // end behind "new".
    WriteFileBytes(FilePath(name), "old contents, longer than the new");
    WriteFileBytes(FilePath(name), "new");
    EXPECT_EQ(ReadFileBytes(FilePath(name)), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(NativePath(dir.Path())), {}), 1);
#ifdef _WIN32
    // A read-only file is refused and kept (on Linux the tests run as root, whom nothing stops).
    std::filesystem::permissions(NativePath(name), std::filesystem::perms::owner_read);
    EXPECT_THROW(WriteFileBytes(FilePath(name), "newer"), PlatformError);
    EXPECT_EQ(ReadFileBytes(FilePath(name)), "new");
    std::filesystem::permissions(NativePath(name), std::filesystem::perms::owner_all);
#endif
}

TEST(Files, ReplacingKeepsALinkAndThePermissionsOfTheFile) {
#ifdef _WIN32
    GTEST_SKIP() << "MinGW cannot create symbolic links";
#endif
    TempFolder dir;
    const std::string real = dir.Write("real.txt", "old");
    // Owner-only access differs from what a new file usually gets, so a replacement with default
    // permissions would be noticed.
    std::filesystem::permissions(
        NativePath(real), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(NativePath(real), NativePath(dir.File("link.txt")));

    WriteFileBytes(FilePath(dir.File("link.txt")), "new");

    // A rename onto the link's own name would put a plain file in its place and leave "old" in
    // real.txt, so the link has to be followed first.
    EXPECT_TRUE(std::filesystem::is_symlink(NativePath(dir.File("link.txt"))));
    EXPECT_EQ(dir.Read("real.txt"), "new");
    EXPECT_EQ(std::filesystem::status(NativePath(real)).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
