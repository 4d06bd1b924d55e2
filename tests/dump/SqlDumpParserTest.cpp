#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dump/SqlDumpParser.h"
#include "platform/PlatformError.h"

using namespace vorlat;

namespace {

// Takes every column of every table and writes down what it was told, one line per event.
class Recorder final : public SqlDumpHandler {
public:
    std::vector<std::string> events;

    void OnCreateTable(std::string_view table, const std::vector<std::string>& columns) override {
        layouts_[std::string(table)] = columns;
        events.push_back("CREATE " + std::string(table) + ":" + Join(columns, ","));
    }
    SqlRowPlan OnInsert(std::string_view table, const std::vector<std::string>& columns) override {
        const auto& layout = columns.empty() ? layouts_[std::string(table)] : columns;
        events.push_back("INSERT " + std::string(table) + ":" + Join(columns, ","));
        SqlRowPlan plan;
        if (table == "skipped") return plan;
        for (std::size_t i = 0; i < layout.size(); ++i) plan.slotOfColumn.push_back(int(i));
        plan.slotCount = int(layout.size());
        return plan;
    }
    void OnRow(const std::vector<SqlValue>& slots) override {
        std::vector<std::string> values;
        for (const auto& v : slots)
            values.push_back(v.isNull ? "NULL" : "[" + std::string(v.text) + "]");
        events.push_back("ROW " + Join(values, "|"));
    }

private:
    static std::string Join(const std::vector<std::string>& parts, const char* separator) {
        std::string joined;
        for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? separator : "") + parts[i];
        return joined;
    }
    std::map<std::string, std::vector<std::string>> layouts_;
};

std::vector<std::string> Parse(std::string_view text, std::size_t blockSize) {
    Recorder recorder;
    SqlDumpParser parser(recorder);
    for (std::size_t at = 0; at < text.size(); at += blockSize)
        parser.Feed(text.substr(at, blockSize));
    parser.Finish();
    return recorder.events;
}

// What mysqldump and mariadb-dump write around and inside their INSERTs.
const std::string kDump =
    "-- MariaDB dump 10.19  Distrib 10.11.6-MariaDB\n"
    "--\n-- Host: localhost    Database: libgen\n"
    "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
    "/*!40101 SET NAMES utf8mb4 */;\n"
    "# a hash comment; with a semicolon\n"
    "DROP TABLE IF EXISTS `updated`;\n"
    "CREATE TABLE `updated` (\n"
    "  `ID` int(15) unsigned NOT NULL AUTO_INCREMENT,\n"
    "  `Title` varchar(2000) DEFAULT '' COMMENT 'a, (b); c',\n"
    "  `Kind` enum('a','b,c') DEFAULT NULL,\n"
    "  `Size` decimal(10,2) DEFAULT NULL,\n"
    "  PRIMARY KEY (`ID`),\n"
    "  UNIQUE KEY `x` (`Title`(100),`Kind`),\n"
    "  KEY `y` (`Size`)\n"
    ") ENGINE=MyISAM DEFAULT CHARSET=utf8mb3;\n"
    "LOCK TABLES `updated` WRITE;\n"
    "/*!40000 ALTER TABLE `updated` DISABLE KEYS */;\n"
    "INSERT INTO `updated` VALUES (1,'It\\'s a \"test\"; (really)',NULL,-1.5e3),"
    "(2,'Tab\\there\\nnew\\rline\\\\back\\0nul\\Z','b,c',0x414243),\n"
    "(3,'Doubled '' quote',_binary 'bin\\'ary',X'4a4B'),(4,'',b'101','%\\%\\_');\n"
    "/*!40000 ALTER TABLE `updated` ENABLE KEYS */;\n"
    "UNLOCK TABLES;\n"
    "INSERT INTO `skipped` VALUES ('x;y',1),('(z)',2);\n"
    "INSERT IGNORE INTO `db`.`updated` (`Title`, `ID`) VALUES ('Cols named',7);\n"
    "INSERT INTO updated SELECT * FROM other;\n"
    "REPLACE INTO `updated` VALUES (8,'Й',NULL,NULL)\n;\n"
    "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n"
    "-- Dump completed on 2024-01-01  0:00:00\n";

const std::vector<std::string> kEvents = {
    "CREATE updated:ID,Title,Kind,Size",
    "INSERT updated:",
    "ROW [1]|[It's a \"test\"; (really)]|NULL|[-1.5e3]",
    std::string("ROW [2]|[Tab\there\nnew\rline\\back") + '\0' + "nul\x1A]|[b,c]|[ABC]",
    "ROW [3]|[Doubled ' quote]|[bin'ary]|[JK]",
    "ROW [4]|[]|[\x05]|[%\\%\\_]",
    "INSERT skipped:",
    "INSERT updated:Title,ID",
    "ROW [Cols named]|[7]",
    "INSERT updated:",
    "ROW [8]|[Й]|NULL|NULL",
};

}  // namespace

// Blocks of one byte, of a few bytes and the whole text at once cut the text at every place a
// statement, a row, a string or an escape can be cut; the events come out the same.
TEST(SqlDumpParser, ReadsWhatMysqldumpWritesInBlocksOfAnySize) {
    for (std::size_t block :
         {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(64), kDump.size()}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(Parse(kDump, block), kEvents);
    }
}

TEST(SqlDumpParser, RowsOfOneStatementMaySpreadOverLinesAndBlanks) {
    const std::string text =
        "CREATE TABLE t (`a` int, `b` text);INSERT INTO t VALUES\n ( 1 ,\n 'x' ) ,\n\t(2,'y');";
    EXPECT_EQ(Parse(text, 3), (std::vector<std::string>{"CREATE t:a,b", "INSERT t:", "ROW [1]|[x]",
                                                        "ROW [2]|[y]"}));
}

TEST(SqlDumpParser, TextThatIsNoDumpOrEndsInsideAStatementIsRefused) {
    const char* const broken[] = {
        "INSERT INTO `t` VALUES (1,'cut in the mid",              // a string never closed
        "INSERT INTO `t` VALUES (1,'a'),(2,'b')",                 // no ";" after the last row
        "INSERT INTO `t` VALUES (1,'a') garbage;",                // neither "," nor ";" after a row
        "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj",          // not SQL at all
        "CREATE TABLE t (`a` int); INSERT INTO t VALUES (1,2);",  // more values than columns
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Parse(text, 5), PlatformError);
    }
}

// A row of many megabytes (a long description) arriving in small blocks is parsed once, not
// again with every block.
TEST(SqlDumpParser, ALongRowInSmallBlocksIsParsedOnce) {
    const std::string text =
        "CREATE TABLE t (`a` text);INSERT INTO t VALUES ('" + std::string(8 << 20, 'x') + "');";
    Recorder recorder;
    SqlDumpParser parser(recorder);
    for (std::size_t at = 0; at < text.size(); at += 4096)
        parser.Feed(std::string_view(text).substr(at, 4096));
    parser.Finish();
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[2].size(), std::string("ROW []").size() + (8 << 20));
}

// The text of a conditional comment the server runs is SQL: its quotes and comments count when
// looking for its end and the statement's; one for a later server is a comment, with one level
// of comments inside.
TEST(SqlDumpParser, ConditionalCommentsAreReadAsTheServerReadsThem) {
    const std::string table = "CREATE TABLE t (`a` int);\n";
    const std::vector<std::string> one = {"CREATE t:a", "INSERT t:", "ROW [1]"};
    const char* const texts[] = {
        "/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER `x` BEFORE "
        "UPDATE ON `t` FOR EACH ROW SET NEW.a = ' */ ; INSERT INTO t VALUES (9);' */;\n"
        "INSERT INTO t VALUES (1);",
        "/*!40101 SET @a = /* inner */ 'b */ c;' */;\nINSERT INTO t VALUES (1);",
        "/*M!999999\\- enable the sandbox mode */\nINSERT INTO t VALUES (1);",
        "/*!999999 INSERT INTO t VALUES (9); */ INSERT INTO t VALUES (1);",
        "/*M!999999 a /* INSERT INTO t VALUES (9); */ b; */ INSERT INTO t VALUES (1);",
        "SET @a = 1 -- ' ; \n# ' ;\n;INSERT INTO t VALUES (1);",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        for (std::size_t block : {std::size_t(1), std::size_t(3), std::size_t(1000)})
            EXPECT_EQ(Parse(table + text, block), one);
    }
}

// Between DELIMITER lines a statement ends with the word they give, so a routine, trigger or
// event is one statement, skipped whole with the INSERTs of its body.
TEST(SqlDumpParser, DelimiterLinesKeepRoutineBodiesWhole) {
    const std::string table = "CREATE TABLE t (`a` int);\n";
    const std::vector<std::string> one = {"CREATE t:a", "INSERT t:", "ROW [1]"};
    const char* const texts[] = {
        "DELIMITER ;;\nCREATE DEFINER=`root`@`localhost` PROCEDURE `p`()\nBEGIN\n  SET @a = 1;\n"
        "  INSERT INTO t VALUES (9);\nEND ;;\nDELIMITER ;\nINSERT INTO t VALUES (1);",
        "DELIMITER $$\nCREATE FUNCTION f() RETURNS int BEGIN INSERT INTO t VALUES (9); RETURN 1; "
        "END$$\nINSERT INTO t VALUES (1)$$\nDELIMITER ;\n",
        "delimiter //\nCREATE EVENT e ON SCHEDULE EVERY 1 DAY DO BEGIN INSERT INTO t VALUES (9); "
        "END//\ndelimiter ;\nINSERT INTO t VALUES (1);",
        "DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER x "
        "AFTER INSERT ON t FOR EACH ROW BEGIN INSERT INTO t VALUES (9); END */;;\nDELIMITER ;\n"
        "INSERT INTO t VALUES (1);",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        for (std::size_t block : {std::size_t(1), std::size_t(3), std::size_t(1000)})
            EXPECT_EQ(Parse(table + text, block), one);
    }
    EXPECT_THROW(Parse("DELIMITER \nSELECT 1;", 4), PlatformError);
}

// A conditional comment may stand wherever a blank may, as mysqldump's "CREATE TABLE /*!32312 IF
// NOT EXISTS*/" does; so may a plain one.
TEST(SqlDumpParser, CommentsMayStandWhereverABlankMay) {
    const std::vector<std::string> events = {"CREATE updated:ID,Title",
                                             "INSERT updated:", "ROW [1]|[a]", "ROW [2]|[b]"};
    const char* const texts[] = {
        "CREATE TABLE /*!32312 IF NOT EXISTS*/ `updated` (`ID` int, `Title` text);\n"
        "INSERT INTO `updated` VALUES (1,'a'),(2,'b');",
        "CREATE/**/TABLE/*!*/`updated`/* x */(/* (a, */`ID` int /*!80023 INVISIBLE */,\n"
        "-- a line; comment\n`Title` text # one more, (\n);\n"
        "INSERT/*!40000 IGNORE*/INTO/**/`updated`/**/VALUES/**/(/**/1/**/,'a'/**/)/**/,"
        "(2 -- two\n, 'b' # bee\n)/**/;",
        "/*!40000 INSERT INTO `updated` VALUES (1,'a'),(2,'b')*/;",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        for (std::size_t block : {std::size_t(1), std::size_t(3), std::size_t(1000)}) {
            std::string whole = text;
            if (whole.starts_with("/*!40000"))
                whole = "CREATE TABLE updated (`ID` int, `Title` text);" + whole;
            EXPECT_EQ(Parse(whole, block), events);
        }
    }
}

// Hex and bit literals are the bytes they stand for; a bit string fills its first byte with
// leading zeros, as the server does.
TEST(SqlDumpParser, HexAndBitLiteralsAreDecoded) {
    const struct {
        const char* literal;
        std::string value;
    } cases[] = {
        {"X'4a4B'", "JK"},
        {"0x4a4b", "JK"},
        {"x'414'", std::string("\x04\x14")},
        {"b'01000001'", "A"},
        {"B'1000001'", "A"},
        {"0b0100000101000010", "AB"},
        {"b'101'", "\x05"},
        {"b''", ""},
        {"_binary b'1'", "\x01"},
        {"b'100000000'", std::string("\x01\x00", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        const std::string text =
            std::string("CREATE TABLE t (`a` blob);INSERT INTO t VALUES (") + c.literal + ");";
        EXPECT_EQ(Parse(text, 1000).back(), "ROW [" + c.value + "]");
    }
    for (const char* bad : {"b'102'", "0b12", "X'4G'"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(
            Parse(std::string("CREATE TABLE t (`a` blob);INSERT INTO t VALUES (") + bad + ");", 7),
            PlatformError);
    }
}

// Comments are read on as they come, never kept: however long, what the parser holds stays
// within a block or two.
TEST(SqlDumpParser, CommentsAreNotKeptWhileTheyAreRead) {
    std::string lines;
    while (lines.size() < (4 << 20)) lines += "-- a line of a long comment; 'quoted'\n";
    const std::string texts[] = {
        lines,
        "/* " + std::string(4 << 20, 'x') + " */",
        "/*!999999 " + std::string(2 << 20, 'y') + " /* inner */ " + std::string(2 << 20, 'z') +
            " */",
        "INSERT INTO t VALUES (1)" + lines + ",(2);",
    };
    for (const std::string& comment : texts) {
        SCOPED_TRACE(comment.substr(0, 30));
        const std::string text =
            "CREATE TABLE t (`a` int);\n" + comment + "\nINSERT INTO t VALUES (3);";
        Recorder recorder;
        SqlDumpParser parser(recorder);
        std::size_t mostPending = 0;
        for (std::size_t at = 0; at < text.size(); at += 4096) {
            parser.Feed(std::string_view(text).substr(at, 4096));
            mostPending = std::max(mostPending, parser.Pending());
        }
        parser.Finish();
        EXPECT_LE(mostPending, std::size_t{1} << 17);
        EXPECT_EQ(recorder.events.back(), "ROW [3]");
    }
}

// A statement head or a row past the limit is refused as it grows past it, not read to the end
// of the file; one within it is read.
TEST(SqlDumpParser, AUnitPastTheLimitIsRefused) {
    constexpr std::size_t kLimit = 1 << 20;
    const std::string big(2 * kLimit, 'x');
    const std::string small(kLimit - 1000, 'x');
    const struct {
        std::string text;
        bool refused;
    } cases[] = {
        {"CREATE TABLE t (`a` text);INSERT INTO t VALUES ('" + small + "');", false},
        {"CREATE TABLE t (`a` text);INSERT INTO t VALUES ('" + big + "');", true},
        {"CREATE TABLE t (`a` text) COMMENT '" + big + "';", true},
        {"SET @a = 1 " + big + ";", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        Recorder recorder;
        SqlDumpParser parser(recorder, kLimit);
        std::size_t mostPending = 0;
        try {
            for (std::size_t at = 0; at < c.text.size(); at += 65536) {
                parser.Feed(std::string_view(c.text).substr(at, 65536));
                mostPending = std::max(mostPending, parser.Pending());
            }
            parser.Finish();
            EXPECT_FALSE(c.refused);
        } catch (const PlatformError& error) {
            EXPECT_TRUE(c.refused) << error.what();
        }
        EXPECT_LE(mostPending, kLimit + 65536);
    }
}
