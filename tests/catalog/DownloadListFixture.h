#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"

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
};

inline std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

inline const std::string kHeader =
    "\"ID\",\"Title\",\"Author\",\"Year\",\"Identifier\",\"Pages\",\"Language\",\"Filesize\","
    "\"CRC32\",\"MD5\",\"eDonkey\",\"TTH\",\"Extension\",\"Filename\"";

inline std::string CsvLine(const Row& r) {
    return "\"1\"," + Quote(r.title) + "," + Quote(r.author) + "," + Quote(r.year) + ",\"isbn\"," +
           Quote(r.pages) + ",\"en\"," + Quote(r.size) + ",\"crc\"," + Quote(r.md5) + ",\"ed2k\"," +
           Quote(r.tth) + "," + Quote(r.extension) + "," + Quote(r.filename);
}

inline std::string Csv(const std::vector<Row>& rows) {
    std::string text = kHeader + "\r\n";
    for (const Row& r : rows) text += CsvLine(r) + "\r\n";
    return text;
}

inline std::string HashXml(const std::vector<std::string>& tths) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<HashStore>\r\n";
    for (const std::string& tth : tths)
        text += "\t<File Name=\"D:\\Книги\\f.pdf\" TimeStamp=\"1\" Root=\"" + tth + "\"/>\r\n";
    return text + "</HashStore>\r\n";
}

// The log line of a written record, in 1251.
inline std::string LogLineOf(const Row& r) {
    return Utf8ToCp1251(r.title + " " + r.author + " " + (r.year == "0" ? "" : r.year) + " " +
                        (r.pages == "0" ? "" : r.pages));
}

class DownloadListTest : public ::testing::Test {
protected:
    static inline const std::string kUrl = "http://lib.example/get?md5=";

    DownloadListTest() {
        options.csvFolder = folder.File("csv");
        options.tthFolder = folder.File("tth");
        options.url = kUrl;
        options.outputPath = folder.File("list.txt");
    }

    std::string WriteCsv(const std::string& name, const std::string& text) {
        return folder.Write("csv/" + name, text);
    }
    std::string WriteHash(const std::string& name, const std::string& text) {
        return folder.Write("tth/" + name, text);
    }
    void Run() { BuildDownloadList(options, log, stop); }
    std::string Output() const { return folder.Read("list.txt"); }

    static std::string Addresses(const std::vector<std::string>& md5s) {
        std::string text;
        for (const auto& md5 : md5s) text += kUrl + md5 + "\r\n";
        return text;
    }
    static std::string TotalLine(const std::string& total) {
        return Utf8ToCp1251("общий размер загрузки") + total;
    }

    TempFolder folder;
    RecordingProgress progress;
    RecordingLog log;
    bool stop = true;  // left set by an earlier Stop: every run starts by clearing it
    DownloadListOptions options;
};

}  // namespace vorlat::test
