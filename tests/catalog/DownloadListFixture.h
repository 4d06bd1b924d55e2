/*
 * Gives each test its own temporary folder and runs BuildDownloadList over the files put there.
 * The constructor points the options into that folder, so a test writes its inputs, adjusts
 * options, calls Run and compares Output and the log with the expected texts. Files, options and
 * stop outlive a Run, so a second one in the same test starts from them.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueCsv.h"
#include "RecordingSinks.h"
#include "TempFolder.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"

namespace vorlat::test {

// The log line of a written record, in 1251.
inline std::string LogLineOf(const Row& r) {
    // A "0" leaves an empty text but its blank stays: with both zero, "Title" and "Author" give
    // "Title Author" followed by two blanks.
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
    void Run() { BuildDownloadList(options, {log, stop}); }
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
