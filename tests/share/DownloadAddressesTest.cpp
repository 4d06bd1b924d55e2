/*
 * Checks the address lines made from result rows: the selected row comes first, and with the flag
 * set the whole list follows, so the selected address appears twice.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RowSupport.h"
#include "share/DownloadAddresses.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

TEST(DownloadAddresses, SelectedRowFirstThenEveryRowWithTheMirror) {
    const NoCatalogue none;
    ResultRows rows(none);
    for (const char* md5 : {"A1", "B2", "C3"}) rows.AddTexts({"t", "f", md5, "T", "1"});
    EXPECT_EQ(AddressLines(rows, 1, "http://m/get?md5=", true),
              (Lines{"http://m/get?md5=B2", "http://m/get?md5=A1", "http://m/get?md5=B2",
                     "http://m/get?md5=C3"}));
    EXPECT_EQ(AddressLines(rows, std::nullopt, "", true), (Lines{"A1", "B2", "C3"}));
    // With the flag off, row 2 gives its own line alone, ended by CRLF for the clipboard.
    EXPECT_EQ(ClipboardText(AddressLines(rows, 2, "u=", false)), "u=C3\r\n");
}
