/*
 * Opens the local file behind a result row: a full path directly, another name by trying the root
 * folders in turn, with the TTH telling the extension when the name on disk has none. The opened
 * paths, started programs and memo lines are recorded and compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingShell.h"
#include "RecordingSinks.h"
#include "RowSupport.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "share/LocalCopy.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

const NoCatalogue kNone;
const std::string kSep(1, kPathSeparator);

}  // namespace

TEST(LocalCopy, OpeningAFullPathOrAFileUnderTheSecondRootFolder) {
    TempFolder folder;
    const std::string full = folder.Write("share/own.pdf", "x");
    folder.Write("root2/12/abc", "x");
    const std::vector<std::string> roots = {folder.File("root1"), folder.File("root2")};
    ResultRows rows(kNone);
    rows.AddTexts({"t", full, "", "TTHA", ""});
    rows.AddTexts({"t", "12/abc", "M", "TTHB", "1"});
    RecordingShell shell;
    shell.associations[".djvu"] = "/usr/bin/djview";
    RecordingLog memo;
    const auto extension = [](std::string_view tth) -> std::optional<std::string> {
        if (tth == "TTHB") return std::string("djvu");
        return std::nullopt;
    };

    // Opening the full path does not end the search: both roots are tried as well, each with the
    // whole name appended, so the memo shows two misses after the open.
    OpenLocalCopy(rows, 0, roots, extension, FilePath(folder.File("exe")), shell, memo);
    EXPECT_EQ(memo.Utf8Lines(),
              (Lines{"Открываю файл: " + full, "не найден: " + roots[0] + kSep + full,
                     "не найден: " + roots[1] + kSep + full}));
    EXPECT_EQ(shell.opened, std::vector<std::filesystem::path>{NativePath(full)});

    memo.Clear();
    std::filesystem::create_directories(NativePath(folder.File("exe")));
    // root1 misses and root2 holds 12/abc. Its TTH gives djvu, the association gives
    // /usr/bin/djview, and the memo quotes the path while the argument itself has no quotes.
    OpenLocalCopy(rows, 1, roots, extension, FilePath(folder.File("exe")), shell, memo);
    const std::string path = roots[1] + kSep + "12" + kSep + "abc";
    EXPECT_EQ(memo.Utf8Lines(), (Lines{"не найден: " + roots[0] + kSep + "12" + kSep + "abc",
                                       "Открываю файл командой: /usr/bin/djview \"" + path + "\"",
                                       "Расширение файла: djvu"}));
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].arguments, std::vector<std::string>{path});
    EXPECT_EQ(folder.Read("exe/temp_ext.djvu"), " \r\n");
}

TEST(LocalCopy, ExtensionLookUpFileStaysInTheFolder) {
    TempFolder folder;
    RecordingShell shell;
    FindProgramForExtension(FilePath(folder.Path()), "../../evil", shell);
    // The extension loses its slashes but not its dots, so four dots follow the one after temp_ext
    // and the file stays in the folder.
    EXPECT_TRUE(FileExists(FilePath(folder.File("temp_ext.....evil"))));
}
