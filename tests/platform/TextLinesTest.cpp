/*
 * Checks three small groups of helpers: splitting and joining lines, looking up a value in
 * "name=value" lines, and taking paths apart and putting them together. The line tests fix what
 * counts as one break, and the path tests have separate expectations for Windows and other
 * systems, because the two differ in their separators.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NameValue.h"
#include "platform/Paths.h"
#include "platform/TextLines.h"

using namespace vorlat;
using Lines = std::vector<std::string>;

TEST(TextLines, LineEndsAtCrLfOrCrLfAndAFinalBreakAddsNoLine) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // CR LF is one break, but LF CR is two, so "e\n\rf" has an empty line in the middle. A break
    // ends a line rather than starting one, so "\n" alone is one empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"a\rb\rc\r\nd\re\n\rf", {"a", "b", "c", "d", "e", "", "f"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextLines, JoinPutsCrLfAfterEveryLine) {
    // The last line gets a break too, and since a final break adds no line, splitting this text
    // gives the same three lines.
    EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinLinesCrLf({}), "");
}

TEST(NameValue, FirstMatchingKeyIgnoringCaseAndValueAfterFirstEquals) {
    const Lines lines = {"Other=1", "editurl.text=http://x/get?md5=", "EditURL.Text=second",
                         "NoEquals", "Empty="};
    // The value ends in an equals sign of its own, which survives because the line is cut at the
    // first one.
    EXPECT_EQ(ValueOf(lines, "EditURL.Text"), "http://x/get?md5=");
    // An empty value, a missing name and a line without an equals sign all give empty text, so a
    // caller cannot tell them apart.
    EXPECT_EQ(ValueOf(lines, "Empty"), "");
    EXPECT_EQ(ValueOf(lines, "Missing"), "");
    EXPECT_EQ(ValueOf(lines, "NoEquals"), "");
}

TEST(Paths, JoinAndFolder) {
#ifdef _WIN32
    // "\\" is native, and "/" is taken as a separator too: Qt gives paths with it.
    EXPECT_EQ(JoinPath("C:\\app", "OpsVorlat.txt"), "C:\\app\\OpsVorlat.txt");
    EXPECT_EQ(JoinPath("C:/app/", "OpsVorlat.txt"), "C:/app/OpsVorlat.txt");
    EXPECT_EQ(FolderOf("C:\\q\\default.wjr"), "C:\\q\\");
    // The cut comes after the last separator of either kind, and that separator is kept, so folder
    // and name can simply be put together again.
    EXPECT_EQ(FolderOf("C:/q/sub\\default.wjr"), "C:/q/sub\\");
    EXPECT_EQ(FolderOf("C:/q/./default.wjr"), "C:/q/./");
    // No separator is added after the colon: "C:" means the current folder of that drive, while
    // "C:\\" would be its root.
    EXPECT_EQ(FolderOf("C:default.wjr"), "C:");
    EXPECT_EQ(FolderOf("default.wjr"), "");
    EXPECT_EQ(ToNativeSeparators("1234000/abc"), "1234000\\abc");
    EXPECT_TRUE(IsAbsolutePath("C:\\x"));
    EXPECT_TRUE(IsAbsolutePath("C:/x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
#else
    EXPECT_EQ(JoinPath("/opt/app", "OpsVorlat.txt"), "/opt/app/OpsVorlat.txt");
    EXPECT_EQ(JoinPath("/opt/app/", "OpsVorlat.txt"), "/opt/app/OpsVorlat.txt");
    EXPECT_EQ(FolderOf("/q/default.wjr"), "/q/");
    // On Linux a backslash is an ordinary character, so the file's name here is "a\\default.wjr".
    EXPECT_EQ(FolderOf("/q/a\\default.wjr"), "/q/");
    EXPECT_EQ(FolderOf("default.wjr"), "");
    EXPECT_EQ(ToNativeSeparators("1234000/abc"), "1234000/abc");
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
#endif
}
