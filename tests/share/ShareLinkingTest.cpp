#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSinks.h"
#include "RowSupport.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "share/ShareLinking.h"
#include "share/ShareLists.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

TEST(ShareLinking, RowsGoToAnExistingSharedCopyOnceAndRootFilesAreKept) {
    TempFolder folder;
    const std::string gone = folder.File("share/gone.pdf");
    const std::string here = folder.Write("share/here.pdf", "x");
    folder.Write("root/1/a.pdf", "x");
    ShareLists share;
    share.Add(gone, "TTHX", gone);  // first of its TTH in the index, but no longer on disk
    share.Add(here, "TTHX", here);
    share.Add(here, "TTHA", here);
    share.Add(folder.File("share/other.pdf"), "TTHY", folder.File("share/other.pdf"));
    share.SortTthIndex();

    NoCatalogue none;
    ResultRows rows(none);
    rows.AddTexts({"In root", "1/a.pdf", "M1", "TTHA", "1"});  // kept: under the root
    rows.AddTexts({"Linked", "2/b.pdf", "M2", "TTHX", "2"});   // the second copy exists
    rows.AddTexts({"Missing copy", "", "M3", "TTHY", "3"});    // the copy is gone
    rows.AddTexts({"Unknown", "4/d.pdf", "M4", "TTHZ", "4"});
    rows.AddTexts({"Case", "", "M5", "ttha", "5"});  // TTH in another letter case
    RecordingProgress progress;
    for (int run = 0; run < 2; ++run) {
        LinkToShare(share, {folder.File("nowhere"), folder.File("root")}, rows);
        EXPECT_EQ(ColumnOf(rows, kColumnFind),
                  (Lines{"In root", "  Linked", "Missing copy", "Unknown", "  Case"}));
        EXPECT_EQ(ColumnOf(rows, kColumnNameFiles), (Lines{"1/a.pdf", here, "", "4/d.pdf", here}));
        EXPECT_EQ(ColumnOf(rows, kColumnMD5), (Lines{"M1", "M2", "M3", "M4", "M5"}));
        EXPECT_EQ(rows.OriginalName(1), here);
        EXPECT_EQ(progress.shown.back(), Utf8ToCp1251("в шаре найдено3 из 5"));
    }
    EXPECT_EQ(progress.shown.front(), "1/5");

    // A hit whose TTH differs from the share's in letter case tries the first entry of that
    // TTH alone: here the copy that is gone.
    ResultRows other(none);
    other.AddTexts({"Other case", "", "", "tthx", ""});
    LinkToShare(share, {}, other);
    EXPECT_EQ(other.Text(0, kColumnFind), "Other case");
}

TEST(ShareLinking, ProgressEveryHundredRows) {
    ShareLists share;
    share.SortTthIndex();
    NoCatalogue none;
    ResultRows rows(none);
    for (int i = 0; i < 250; ++i) rows.AddTexts({"t", "", "", "T", ""});
    RecordingProgress progress;
    LinkToShare(share, {}, rows);
    EXPECT_EQ(progress.shown,
              (Lines{"1/250", "101/250", "201/250", Utf8ToCp1251("в шаре найдено0 из 250")}));
}
