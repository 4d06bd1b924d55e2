/*
 * Checks mask matching on its own, then scans real files in a temporary folder. The scan appends
 * to the caller's vector and is never handed the progress recorder, so the recorder has to exist
 * before the call. Paths come back as the given base plus the name, doubled separator included.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingSinks.h"
#include "catalog/ScanFolder.h"
#include "common/TempFolder.h"
#include "platform/Files.h"
#include "platform/Paths.h"

using namespace vorlat;
using Paths = std::vector<std::string>;

TEST(MatchesMask, StarQuestionMarkAndLetterCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // The last row pairs bytes C0 C1 with E0 E1, capital and small letters in Windows-1251, so
    // case folding must reach beyond ASCII. ".csv" shows that a star may stand for nothing,
    // "b.csv" that a question mark needs a character.
    const Case cases[] = {
        {"a.csv", "*.csv", true},
        {"B.CSV", "*.csv", true},
        {"c.txt", "*.csv", false},
        {"a.csv.bak", "*.csv", false},
        {".csv", "*.csv", true},
        {"ab.csv", "?b.csv", true},
        {"b.csv", "?b.csv", false},
        {"a.x.csv", "*.*sv", true},
        {"abc", "a*b*c", true},
        {"acb", "a*b*c", false},
        {"\xc0\xc1.xml", "\xe0\xe1.*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(ScanFolder, ListsMatchingPlainFilesOfTheFolderOnlySortedWithProgress) {
    test::TempFolder folder;
    // Three of these names belong in the result. c.txt misses the mask, .hidden.csv is hidden,
    // sub.csv is a folder although its name fits, and deeper/x.csv lies one level down.
    for (const char* name : {"b.CSV", "a.csv", "c.txt", ".hidden.csv", "sub.csv/inner.csv",
                             "deeper/x.csv", "\xc4\xe0\xed\xed\xfb\xe5.csv"})
        folder.Write(name, "x");
    const std::string readOnly = folder.Write("d.csv", "x");
    std::filesystem::permissions(NativePath(readOnly), std::filesystem::perms::owner_read);

    test::RecordingProgress progress;
    // The entry already present must survive in front, which shows that the scan neither clears
    // the vector nor sorts old entries among new ones.
    Paths paths = {"kept"};
    // The caller adds a separator even after one the user typed.
    const std::string base = folder.Path() + kPathSeparator + kPathSeparator;
    ScanFolder(base, "*.csv", paths);

    const Paths expected = {"kept", base + "a.csv", base + "b.CSV", base + "d.csv",
                            base + "\xc4\xe0\xed\xed\xfb\xe5.csv"};
    EXPECT_EQ(paths, expected);
    ASSERT_EQ(progress.shown.size(), 4u);
    // The number counts the whole vector: "kept", a.csv and b.CSV make 3 at the second file found.
    EXPECT_EQ(progress.shown[1], "Scan =3  " + base + "b.CSV");
    for (std::size_t i = 1; i < paths.size(); ++i) EXPECT_TRUE(FileExists(paths[i])) << paths[i];
}

TEST(ScanFolder, MissingFolderGivesNothingAndShowsNothing) {
    test::TempFolder folder;
    test::RecordingProgress progress;
    Paths paths;
    ScanFolder(folder.File("missing") + kPathSeparator, "*.csv", paths);
    ScanFolder(folder.Path() + kPathSeparator, "*.csv", paths);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(progress.shown.empty());
}
