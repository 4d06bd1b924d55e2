/*
 * Builds the text of index files and hash lists in memory for tests. A Row starts with usable
 * defaults, so a test sets only the fields it is about; Csv puts kHeader above one CsvLine per
 * row, and HashXml makes the matching list of roots.
 */
#pragma once

// Catalogue files as the library's index writes them, and a DC client's hash list.

#include <string>
#include <vector>

namespace vorlat::test {

// One catalogue record as the tests write it; texts are UTF-8, as in the index files.
struct Row {
    std::string md5 = "";
    std::string tth = "";
    std::string extension = "pdf";
    std::string filename = "1000/file";
    std::string size = "100";
    std::string title = "Title";
    std::string author = "Author";
    std::string year = "2001";
    std::string pages = "10";
    std::string id = "1";
};

// A quote inside the text is doubled, as CSV requires: a"b becomes "a""b".
inline std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The 14 names must keep the order in which CsvLine writes its fields.
inline const std::string kHeader =
    "\"ID\",\"Title\",\"Author\",\"Year\",\"Identifier\",\"Pages\",\"Language\",\"Filesize\","
    "\"CRC32\",\"MD5\",\"eDonkey\",\"TTH\",\"Extension\",\"Filename\"";

inline std::string CsvLine(const Row& r) {
    return Quote(r.id) + "," + Quote(r.title) + "," + Quote(r.author) + "," + Quote(r.year) +
           ",\"isbn\"," + Quote(r.pages) + ",\"en\"," + Quote(r.size) + ",\"crc\"," + Quote(r.md5) +
           ",\"ed2k\"," + Quote(r.tth) + "," + Quote(r.extension) + "," + Quote(r.filename);
}

inline std::string Csv(const std::vector<Row>& rows) {
    std::string text = kHeader + "\r\n";
    for (const Row& r : rows) text += CsvLine(r) + "\r\n";
    return text;
}

// Entries differ only in Root; the texts go in unescaped.
inline std::string HashXml(const std::vector<std::string>& tths) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<HashStore>\r\n";
    for (const std::string& tth : tths)
        text += "\t<File Name=\"D:\\Книги\\f.pdf\" TimeStamp=\"1\" Root=\"" + tth + "\"/>\r\n";
    return text + "</HashStore>\r\n";
}

}  // namespace vorlat::test
