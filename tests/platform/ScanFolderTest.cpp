/*
 * Matches file names against masks and lists the matching files of one folder. ScanFolder adds its
 * finds to the caller's vector as FilePath values, which hold a 1251 text for display and can
 * still open files whose names 1251 cannot express. The progress recorder is never passed to
 * ScanFolder; a test only has to create it before the scan and keep it alive. The tests compare
 * the texts, in order, with lists built from the same base string, so base must end in a
 * separator.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ScanFolder.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace vorlat;
using Paths = std::vector<std::string>;

namespace {

Paths TextsOf(const std::vector<FilePath>& files) {
    Paths texts;
    for (const auto& f : files) texts.push_back(f.Text());
    return texts;
}

}  // namespace

TEST(MatchesMask, StarQuestionMarkAndLetterCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Here '?' needs exactly one character, so "b.csv" fails "?b.csv". A star may run across dots:
    // in "a.x.csv" the second one takes "x.c" and leaves "sv". The last case shows that letter
    // case is ignored for Cyrillic bytes too.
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
    // "sub.csv" is a folder whose name fits the mask; it must be neither listed nor entered.
    for (const char* name : {"b.CSV", "a.csv", "c.txt", "sub.csv/inner.csv", "deeper/x.csv",
                             "\xc4\xe0\xed\xed\xfb\xe5.csv"})
        folder.Write(name, "x");
    // Being read-only does not hide a file, so this one has to be in the list.
    const std::string readOnly = folder.Write("d.csv", "x");
    std::filesystem::permissions(NativePath(readOnly), std::filesystem::perms::owner_read);

    test::RecordingProgress progress;
    // The vector is not empty at the start: finds are added behind what it holds, and the sorting
    // must leave the earlier entry first.
    std::vector<FilePath> files = {{"kept", "kept"}};
    // The caller adds a separator even after one the user typed.
    const std::string base = folder.Path() + kPathSeparator + kPathSeparator;
    ScanFolder(base, "*.csv", files);

    const Paths expected = {"kept", base + "a.csv", base + "b.CSV", base + "d.csv",
                            base + "\xc4\xe0\xed\xed\xfb\xe5.csv"};
    EXPECT_EQ(TextsOf(files), expected);
    ASSERT_EQ(progress.shown.size(), 4u);
    // The number is the size of the whole list, with the earlier entry: "kept" is 1, a.csv is 2
    // and b.CSV is 3.
    EXPECT_EQ(progress.shown[1], "Scan =3  " + base + "b.CSV");
    // Starts at 1 because "kept" names no real file.
    for (std::size_t i = 1; i < files.size(); ++i)
        EXPECT_TRUE(FileExists(FilePath(files[i].Text())));
}

// Names that 1251 cannot hold, or that are not UTF-8 at all, are shown with "?" but still
// opened under their own names.
TEST(ScanFolder, NamesThatCp1251CannotHoldAreOpenedAsTheFileSystemNamesThem) {
    test::TempFolder folder;
    const std::filesystem::path root = NativePath(folder.Path());
    const std::string base = folder.Path() + kPathSeparator;
    std::vector<std::filesystem::path> names = {u8"b_中文.csv"};
    // One '?' stands for each character, not for each byte: the two Chinese characters take six
    // bytes in UTF-8.
    Paths expected = {base + "b_??.csv"};
#ifndef _WIN32
    // A byte that is not UTF-8: Linux names are bytes (Windows names are UTF-16 and cannot).
    names.push_back("c_\xFF.csv");
    expected.push_back(base + "c_?.csv");
#endif
    // Each file holds its own index, so the reads below prove which file was opened. The prefixes
    // "b_" and "c_" keep the sorted list in the order of the indexes.
    for (std::size_t i = 0; i < names.size(); ++i)
        WriteFileBytes(FilePath::FromNative(root / names[i]), std::to_string(i));

    std::vector<FilePath> files;
    ScanFolder(base, "*.csv", files);

    EXPECT_EQ(TextsOf(files), expected);
    ASSERT_EQ(files.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadFileBytes(files[i]), std::to_string(i));
}

// Windows hides by attribute; elsewhere a leading dot hides a file.
TEST(ScanFolder, LeavesOutHiddenFiles) {
    test::TempFolder folder;
    const std::string base = folder.Path() + kPathSeparator;
    for (const char* name : {"a.csv", "hidden.csv", "system.csv"}) folder.Write(name, "x");
#ifdef _WIN32
    for (const auto& [name, attribute] :
         {std::pair{"hidden.csv", FILE_ATTRIBUTE_HIDDEN}, {"system.csv", FILE_ATTRIBUTE_SYSTEM}})
        ASSERT_TRUE(SetFileAttributesW(NativePath(folder.File(name)).c_str(), attribute));
    const Paths expected = {base + "a.csv"};
#else
    folder.Write(".dot.csv", "x");
    // Here "hidden.csv" and "system.csv" are ordinary names and stay; ".dot.csv" is left out
    // although it fits the mask.
    const Paths expected = {base + "a.csv", base + "hidden.csv", base + "system.csv"};
#endif
    std::vector<FilePath> files;
    ScanFolder(base, "*.csv", files);
    EXPECT_EQ(TextsOf(files), expected);
}

TEST(ScanFolder, MissingFolderGivesNothingAndShowsNothing) {
    test::TempFolder folder;
    test::RecordingProgress progress;
    std::vector<FilePath> files;
    ScanFolder(folder.File("missing") + kPathSeparator, "*.csv", files);
    // This folder exists but is empty: a missing folder must look the same to the caller and must
    // not throw.
    ScanFolder(folder.Path() + kPathSeparator, "*.csv", files);
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(progress.shown.empty());
}
