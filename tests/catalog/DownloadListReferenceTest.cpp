/*
 * Checks BuildDownloadList against a simple second implementation on a generated catalogue.
 * ReferenceList works through the same csv and hash files with the same options and returns the
 * list text, which must equal the written file byte for byte. Both sides share the header mapping,
 * record splitting and 1251 conversion, so the comparison covers filtering, matching against hash
 * files and order, not those helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IndexGenerator.h"
#include "RecordingSinks.h"
#include "TempFolder.h"
#include "catalog/CsvIndex.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/TextLines.h"

using namespace vorlat;

namespace {

struct Candidate {
    std::string md5, tth, logLine;
};

// The plain algorithm: every line split on its own, every hash file converted whole and
// searched once per candidate.
std::string ReferenceList(const bench::GeneratedIndex& index, const DownloadListOptions& o) {
    std::vector<Candidate> candidates;
    // The leading semicolon lets the first extension match as a whole: "pdf;djvu;" becomes
    // ";PDF;DJVU;", which holds ";PDF;" but not ";VU;".
    const std::string filter = UpperCase(";" + o.extensions);
    for (const std::string& path : index.csvPaths) {
        CsvColumnMap map;
        // A file lacking a column ends the reading of all later files too, while candidates
        // already taken stay.
        if (!ReadCsvHeader(FilePath(path), map)) break;
        const auto lines = SplitLines(Utf8ToCp1251(ReadFileBytes(FilePath(path))));
        for (std::size_t j = 1; j < lines.size(); ++j) {
            const CatalogRecord r = SplitCsvRecord(lines[j], map);
            std::string key(1, ';');
            key.append(Trim(r.Extension)) += ';';
            key = UpperCase(key);
            if (!Trim(o.extensions).empty() && filter.find(key) == std::string::npos) continue;
            if (o.requireFilename && Trim(r.Filename).empty()) continue;
            candidates.push_back(
                {r.MD5, r.TTH, r.Title + " " + r.Author + " " + r.Year + " " + r.Pages});
        }
    }
    for (const std::string& path : index.hashPaths) {
        const std::string text = Utf8ToCp1251(ReadFileBytes(FilePath(path)));
        // An empty TTH would be found in every text, so it is excluded. Clearing the MD5 drops the
        // candidate from the list without moving the others.
        for (Candidate& c : candidates)
            if (!c.tth.empty() && text.find(c.tth) != std::string::npos) c.md5.clear();
    }
    std::string list;
    for (const Candidate& c : candidates)
        if (!c.md5.empty()) list += o.url + c.md5 + "\r\n";
    return list;
}

}  // namespace

TEST(DownloadListReference, GeneratedIndexGivesTheSameListAsThePlainAlgorithm) {
    test::TempFolder folder;
    bench::IndexShape shape;
    shape.records = 3000;
    shape.csvFiles = 3;
    shape.hashFiles = 2;
    shape.heldShare = 0.4;
    shape.otherHashEntries = 500;
    shape.lowerCaseShare = 0.1;
    // The generator writes plain ASCII paths, the same text in 1251.
    const bench::GeneratedIndex index =
        bench::GenerateIndex(folder.File("csv"), folder.File("tth"), shape);

    DownloadListOptions options;
    options.csvFolder = folder.File("csv");
    options.tthFolder = folder.File("tth");
    options.url = "http://lib.example/get?md5=";
    options.outputPath = folder.File("list.txt");
    for (const char* extensions : {"", "pdf;djvu;"}) {
        options.extensions = extensions;
        test::RecordingProgress progress;
        test::RecordingLog log;
        bool stop = false;
        BuildDownloadList(options, {log, stop});
        const std::string expected = ReferenceList(index, options);
        // Keeps two empty or nearly empty lists from passing as equal.
        EXPECT_GT(expected.size(), 10000u);
        EXPECT_EQ(folder.Read("list.txt"), expected) << extensions;
        // One log line for each address, plus the total.
        EXPECT_EQ(log.lines.size(), SplitLines(expected).size() + 1) << extensions;
    }
}
