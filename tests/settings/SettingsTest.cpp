/*
 * Checks how fonts and settings are turned into text and read back. A font is one line of fields
 * parted by "|", and TextToFont either applies it or raises PlatformError with the font untouched.
 * Settings are "key=value" lines; ApplySettingsLines carries on past a malformed value, keeps the
 * old setting there and returns the text of the first error, or an empty string if there was none.
 * Most tests start from values unlike the expected ones, so that a setting which is skipped or
 * wrongly overwritten shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "settings/FontText.h"
#include "settings/Settings.h"

using namespace vorlat;
using Lines = std::vector<std::string>;

namespace {

// The fields are color, height, name, pitch, pixels per inch, size, and four style flags in the
// order bold, italic, underline, strikeout.
const std::string kWindowFontText = "-16777208|-11|Tahoma|0|96|8|nnnn";

// A font that differs from the default in every field, so any field left alone shows.
FontSpec OddFont() {
    FontSpec font;
    font.color = 255;
    // Agrees with the size and resolution below: 24 * 120 / 72 = 40, negated. Reading the font
    // back computes the height from those two, so another number here would not survive a round
    // trip.
    font.height = -40;
    font.name = "Courier New";
    font.pitch = 2;
    font.pixelsPerInch = 120;
    font.size = 24;
    font.bold = font.italic = font.underline = font.strikeOut = true;
    return font;
}

std::string IntegerError(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}

}  // namespace

TEST(FontText, WindowFontTextRoundTripsAndGivesTahoma8WithoutStyle) {
    FontSpec font = OddFont();
    TextToFont(kWindowFontText, font);
    // The default FontSpec and the window font text must describe the same font, so a change to
    // one needs a change to the other.
    EXPECT_EQ(font, FontSpec{});
    EXPECT_EQ(font.name, "Tahoma");
    EXPECT_EQ(font.size, 8);
    EXPECT_EQ(font.height, -11);
    EXPECT_FALSE(font.bold || font.italic || font.underline || font.strikeOut);
    EXPECT_EQ(FontToText(font), kWindowFontText);
    EXPECT_EQ(FontToText(OddFont()), "255|-40|Courier New|2|120|24|yyyy");
}

TEST(FontText, FlagsAndSizeFollowTheText) {
    struct Case {
        std::string text;
        bool bold, italic, underline, strikeOut;
        int height;
    };
    // Height is -(size * resolution / 72). Size 10 at 120 gives 16.67, so -17; size 3 at 60 gives
    // 2.5, so -3; size 7 at 96 gives 9.33, so -9; and the negative size -9 at 96 gives a positive
    // 12.
    const Case cases[] = {
        {"0|-11|Arial|0|96|8|yynn", true, true, false, false, -11},
        {"0|-11|Arial|0|96|8|nnyy", false, false, true, true, -11},
        {"0|-11|Arial|0|96|8|Yxny", false, false, false, true, -11},  // only "y" turns a style on
        {"0|-11|Arial|0|96|8|y", true, false, false, false, -11},     // missing flags are off
        {"0|-11|Arial|0|96|8", false, false, false, false, -11},
        // The size comes last and fixes the height from the stored resolution, rounding halves
        // away from zero; the height field itself is overridden.
        {"0|-99|Arial|0|120|10|nnnn", false, false, false, false, -17},
        {"0|-99|Arial|0|60|3|nnnn", false, false, false, false, -3},
        {"0|-99|Arial|0|96|7|nnnn", false, false, false, false, -9},
        {"0|5|Arial|0|96|-9|nnnn", false, false, false, false, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FontSpec font = OddFont();
        TextToFont(c.text, font);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
        EXPECT_EQ(font.strikeOut, c.strikeOut);
        EXPECT_EQ(font.height, c.height);
        EXPECT_EQ(font.name, "Arial");
    }
}

TEST(FontText, ShortTextChangesOnlyTheFieldsItHas) {
    FontSpec font = OddFont();
    TextToFont("-16777208|-13|Verdana", font);
    FontSpec expected = OddFont();
    expected.color = kSystemColorWindowText;
    // Without a size field nothing overrides the height, so -13 stays as written.
    expected.height = -13;
    expected.name = "Verdana";
    // The styles are cleared even though the text stops before the flags, while pitch, resolution
    // and size keep their old values.
    expected.bold = expected.italic = expected.underline = expected.strikeOut = false;
    EXPECT_EQ(font, expected);

    // Empty text is the exception to that: it leaves the styles alone too.
    font = OddFont();
    TextToFont("", font);
    EXPECT_EQ(font, OddFont());
}

TEST(FontText, MalformedNumberLeavesTheWholeFontUnchanged) {
    struct Case {
        std::string text;
        std::string badField;
    };
    // In the last case the name becomes "0", the pitch 96 and the resolution 8, which leaves
    // "nnnn" to be read as the size.
    const Case cases[] = {
        {"-16777208|-11|Tahoma|0|96|8.5|nnnn", "8.5"},
        {"-16777208|-11|Tahoma|x|96|8|nnnn", "x"},
        // An empty name is skipped, so the later fields shift and "nnnn" lands on the size.
        {"-16777208|-11||0|96|8|nnnn", "nnnn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FontSpec font = OddFont();
        try {
            TextToFont(c.text, font);
            // Without this the test would pass when nothing is raised.
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.what(), IntegerError(c.badField));
        }
        // The color, height and name before the bad field were well formed, yet none of them may
        // reach the font.
        EXPECT_EQ(font, OddFont());
    }
}

TEST(FontText, NextTokenSkipsRepeatedSeparatorsAndLeavesTheEndingOne) {
    struct Case {
        std::string text, token, rest;
    };
    const Case cases[] = {
        {"12|-11|Tahoma", "12", "|-11|Tahoma"},
        {"|||Tahoma||8", "Tahoma", "||8"},
        {"last", "last", ""},
        {"|||", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // The call returns the token and shortens the text it was given, so repeated calls walk
        // through the fields.
        EXPECT_EQ(NextToken("|", text), c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
    std::string text = "a;|b";
    EXPECT_EQ(NextToken(";|", text), "a");
    // The first call left ";|b" behind; this one skips both separators.
    EXPECT_EQ(NextToken(";|", text), "b");
}

TEST(FontText, StrToIntAcceptsSignedDecimalInIntRangeOnly) {
    // Leading zeros do not make a number octal. The lowest int is written as a difference because
    // 2147483648 does not fit an int.
    const std::pair<std::string, int> good[] = {
        {"0", 0},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : good) EXPECT_EQ(StrToInt(text), value) << text;

    // Blanks, double signs, fractions and hex prefixes are refused. The range is tested one step
    // past each end, and then with a number too long even for 64 bits, which must not wrap round
    // into an accepted value.
    const std::string bad[] = {"",     "-",          "+",           " 1",
                               "1 ",   "--1",        "+-1",         "1.5",
                               "0x10", "2147483648", "-2147483649", "99999999999999999999"};
    for (const auto& text : bad) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.what(), IntegerError(text));
        }
    }
}

TEST(Settings, DefaultsGiveTheNineteenLinesInOrder) {
    const Lines expected = {
        "EditDirTTH.Text=",
        "EditDirCSV.Text=",
        "EditNameFileZadan.Text=",
        "EditURL.Text=",
        "EditFileNameWjr.Text=",
        "EditFileNameProxy.Text=",
        "EditTestURL.Text=",
        "EditExt.Text=",
        "EditHashIndex.Text=",
        "EditPathDC.Text=",
        "RadioGroupNFInMagnet.ItemIndex=0",
        "CBoxUtf8ToAnsi.Checked=1",
        "CkBoxFilename.Checked=1",
        "ListBoxFind.Font=" + kWindowFontText,
        "ListBoxFind.Color=-16777211",
        "MemoFulN.Font=" + kWindowFontText,
        "MemoFulN.Color=-16777211",
        "EditDumpFile.Text=",
        "CkBoxAria2.Checked=0",
        "CkBoxAuditMd5.Checked=0",
    };
    // Pins the order and the number of lines, not just their content. Reading goes by key, but the
    // test below relies on later settings being added at the end.
    EXPECT_EQ(SettingsToLines(SettingsValues{}), expected);
}

// The boxes added later have the last lines; a file of an earlier version, without them, reads
// as unticked.
TEST(Settings, LaterBoxesAreTheLastLinesAndMissingMeansUnticked) {
    struct Box {
        // A pointer to the member lets one loop set and read either box.
        bool SettingsValues::*value;
        const char* line;
        std::size_t linesBefore;  // in the files of the version before the box
    };
    const Box boxes[] = {
        {&SettingsValues::CkBoxAria2, "CkBoxAria2.Checked=1", 18},
        {&SettingsValues::CkBoxAuditMd5, "CkBoxAuditMd5.Checked=1", 19},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.line);
        SettingsValues ticked;
        ticked.*box.value = true;
        const Lines lines = SettingsToLines(ticked);
        ASSERT_EQ(lines.size(), 20u);
        // The number of earlier lines is also the index of the box's own line, counted from 0.
        EXPECT_EQ(lines[box.linesBefore], box.line);
        Lines earlier = SettingsToLines(SettingsValues{});
        // Cutting to 18 lines removes both later boxes, cutting to 19 only the MD5 one.
        earlier.resize(box.linesBefore);

        struct Case {
            const char* what;
            Lines lines;
            bool before, after;
        };
        std::string byHand = box.line;
        // The cast to unsigned char matters because std::tolower is undefined for negative values
        // other than EOF.
        for (char& c : byHand) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Turns the final "1" into "0", giving a lower-case key with an unticked value.
        byHand.back() = '0';
        const Case cases[] = {
            {"written ticked", lines, false, true},
            {"a file of an earlier version unticks", earlier, true, false},
            {"written by hand as 0", {byHand}, true, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SettingsValues values;
            // Starts from the opposite of the expected answer, so a line that is ignored fails the
            // case.
            values.*box.value = c.before;
            EXPECT_EQ(ApplySettingsLines(c.lines, values), "");
            EXPECT_EQ(values.*box.value, c.after);
        }
    }
}

TEST(Settings, LookUpIgnoresKeyCaseKeepsEqualsInValuesAndEmptiesMissingTexts) {
    // These old values tell apart the two rules for missing keys: texts are emptied, while numbers
    // and fonts stay as they were.
    SettingsValues values;
    values.EditDirTTH = "/old/tth";
    values.EditPathDC = "/old/dc";
    values.CBoxUtf8ToAnsi = false;
    values.ListBoxFindFont = OddFont();
    values.MemoFulNColor = 8388608;
    const Lines lines = {
        "editurl.text=http://gen.lib/get?md5=",
        "EditURL.Text=second line with the same key",
        "EDITDIRCSV.TEXT=/lib/csv",
        "CBoxUtf8ToAnsi.Checked=",  // empty: leaves the box as it is
        "ListBoxFind.Font=",
        "Unknown.Key=1",
    };
    EXPECT_EQ(ApplySettingsLines(lines, values), "");
    // The first of two lines with the same key wins, and only the first "=" parts key from value,
    // so the one ending the address is kept.
    EXPECT_EQ(values.EditURL, "http://gen.lib/get?md5=");
    EXPECT_EQ(values.EditDirCSV, "/lib/csv");
    EXPECT_EQ(values.EditDirTTH, "");
    EXPECT_EQ(values.EditPathDC, "");
    EXPECT_FALSE(values.CBoxUtf8ToAnsi);
    // An empty font value changes nothing, unlike an empty text value.
    EXPECT_EQ(values.ListBoxFindFont, OddFont());
    // MemoFulN.Color has no line at all here, and the color is kept.
    EXPECT_EQ(values.MemoFulNColor, 8388608);
}

TEST(Settings, MalformedNumbersKeepTheirSettingsAndTheRestStillApply) {
    SettingsValues values;
    values.ListBoxFindFont = OddFont();
    const Lines lines = {
        "RadioGroupNFInMagnet.ItemIndex=one",  // read after the check boxes, so not the first error
        "CBoxUtf8ToAnsi.Checked=yes",
        "CkBoxFilename.Checked=0",
        "ListBoxFind.Font=-16777208|-11|Tahoma|0|96|big|nnnn",
        "ListBoxFind.Color=blue",
        "MemoFulN.Font=0|-11|Arial|0|96|8|ynnn",
        "MemoFulN.Color=8388608",
        "EditExt.Text=pdf djvu",
    };
    // The first error goes by the order in which settings are read, not by the order of the lines:
    // the radio group's "one" stands above "yes" but is read later.
    EXPECT_EQ(ApplySettingsLines(lines, values), IntegerError("yes"));
    const SettingsValues defaults;
    EXPECT_EQ(values.CBoxUtf8ToAnsi, defaults.CBoxUtf8ToAnsi);
    EXPECT_EQ(values.RadioGroupNFInMagnet, defaults.RadioGroupNFInMagnet);
    // Five good fields come before "big", but the font is taken whole or not at all.
    EXPECT_EQ(values.ListBoxFindFont, OddFont());
    EXPECT_EQ(values.ListBoxFindColor, defaults.ListBoxFindColor);
    // This and the checks below show that settings read after a failure are still applied.
    EXPECT_FALSE(values.CkBoxFilename);
    EXPECT_EQ(values.MemoFulNFont.name, "Arial");
    EXPECT_TRUE(values.MemoFulNFont.bold);
    EXPECT_EQ(values.MemoFulNColor, 8388608);
    EXPECT_EQ(values.EditExt, "pdf djvu");
}

TEST(Settings, AnyNonZeroNumberTicksACheckBox) {
    const std::pair<std::string, bool> cases[] = {
        {"0", false}, {"1", true}, {"2", true}, {"-1", true}};
    for (const auto& [text, ticked] : cases) {
        SettingsValues values;
        // Both boxes start opposite to the expected state, so neither can pass by being left
        // alone.
        values.CBoxUtf8ToAnsi = values.CkBoxFilename = !ticked;
        EXPECT_EQ(ApplySettingsLines(
                      {"CBoxUtf8ToAnsi.Checked=" + text, "CkBoxFilename.Checked=" + text}, values),
                  "");
        EXPECT_EQ(values.CBoxUtf8ToAnsi, ticked) << text;
        EXPECT_EQ(values.CkBoxFilename, ticked) << text;
    }
}

TEST(Settings, MagnetNameIndexIsKeptWithinTheTwoItems) {
    // Values are clamped to -1 through 1: 5 becomes 1 and -7 becomes -1, without an error being
    // reported. In a radio group -1 stands for no item chosen.
    const std::pair<std::string, int> cases[] = {{"1", 1}, {"-1", -1}, {"5", 1}, {"-7", -1}};
    for (const auto& [text, index] : cases) {
        SettingsValues values;
        EXPECT_EQ(ApplySettingsLines({"RadioGroupNFInMagnet.ItemIndex=" + text}, values), "");
        EXPECT_EQ(values.RadioGroupNFInMagnet, index) << text;
    }
}

TEST(Settings, WrittenLinesReadBackToEqualValues) {
    // The values are picked to strain the format: Cyrillic in CP1251, "=" and ";" inside texts, a
    // path with a blank, and a negative index.
    SettingsValues written;
    written.EditDirTTH = Utf8ToCp1251("/home/книги/TTH");
    written.EditDirCSV = Utf8ToCp1251("/данные/csv");
    written.EditNameFileZadan = "/tmp/list.txt";
    written.EditURL = "http://gen.lib/get?md5=";
    written.EditFileNameWjr = "/q/default.wjr";
    written.EditFileNameProxy = Utf8ToCp1251("/q/прокси.txt");
    written.EditTestURL = "http://example.org/";
    written.EditExt = "pdf;djvu";
    written.EditHashIndex = "/dc/HashIndex.xml";
    written.EditPathDC = "/usr/bin/dc client";
    written.RadioGroupNFInMagnet = -1;
    written.CBoxUtf8ToAnsi = false;
    written.CkBoxFilename = false;
    written.ListBoxFindFont = OddFont();
    written.ListBoxFindFont.name = Utf8ToCp1251("Шрифт Ё");
    written.ListBoxFindColor = kSystemColorButtonFace;
    written.MemoFulNFont.underline = true;
    written.MemoFulNFont.color = 8388608;
    written.MemoFulNColor = 0x00FFFFFF;

    SettingsValues read;
    // An empty target would not show whether old text is replaced.
    read.EditHashIndex = "stale";
    EXPECT_EQ(ApplySettingsLines(SettingsToLines(written), read), "");
    // Compares whole structures, so settings not assigned above must come back as their defaults.
    EXPECT_EQ(read, written);
}
