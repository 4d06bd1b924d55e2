/*
 * Builds a small library on disk with a catalogue that partly disagrees with it, runs the
 * collection audit over both, and compares the counts, log lines, held file, MD5 cache, map cells
 * and report with numbers worked out from that library. The fixture lays the tree out anew for
 * each of its tests, which then change a file or an option and audit again. The options, the log
 * and the stop flag belong to the fixture and carry over between the audits of one test, so log
 * lines pile up and a later audit finds the cache and held file of an earlier one. The tests at
 * the end need no such tree and set up their own input.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CatalogueCsv.h"
#include "RecordingSinks.h"
#include "TempFolder.h"
#include "catalog/DownloadListBuilder.h"
#include "collection/AuditOutputs.h"
#include "collection/CollectionAudit.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Md5.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

namespace fs = std::filesystem;
using test::Row;

// Used both for the catalogue's MD5 and for the one expected in log and report, so the tests hold
// whichever case Md5Hex writes.
std::string Md5Of(const std::string& bytes) {
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    return Md5Hex(md5.Finish());
}

// Padded with A to the 39 characters of a real TTH: Tth(7) is TTH7 and 35 letters A. A letter
// follows the digits, so Tth(60) and Tth(600) differ and neither is found inside the other.
std::string Tth(int n) {
    std::string tth = "TTH" + std::to_string(n);
    tth.resize(39, 'A');
    return tth;
}

// The stream is a temporary, closed at the end of the statement, so the file has its full size
// before the next step looks at it. A file already there is emptied first.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the tree under the roots holds: every entry's size, time and, for files, content.
std::map<std::string, std::string> Snapshot(const fs::path& top) {
    std::map<std::string, std::string> entries;
    // The iterator does not follow links to folders by default, so the link back to the root is
    // one entry and the walk ends.
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& path = it->path();
        // The first mark is 1 for a link and 0 for anything else. A folder has no other fact, so a
        // folder added or removed shows by its key alone.
        std::string facts =
            std::to_string(fs::symlink_status(path).type() == fs::file_type::symlink);
        if (it->is_regular_file() && !it->is_symlink()) {
            facts += " " + std::to_string(fs::file_size(path)) + " " +
                     std::to_string(fs::last_write_time(path).time_since_epoch().count());
            // From 1 MiB up only size and time are compared. Reading the three sparse files of 3
            // GiB each would make every snapshot slow.
            if (fs::file_size(path) < (1 << 20)) {
                std::ifstream in(path, std::ios::binary);
                facts += " " + Md5Of(std::string(std::istreambuf_iterator<char>(in), {}));
            }
        }
        entries[path.string()] = facts;
    }
    return entries;
}

// A library of two roots, in every state the audit tells apart.
class AuditTree : public ::testing::Test {
protected:
    // Even numbers go to layout folder 0 and odd ones to 1000, 120 in each. The expected sums are
    // built on this constant, but the map cells spell out 120 and 121 and must change with it.
    static constexpr int kSmallFiles = 240;

    void SetUp() override {
        root1 = folder.Path() + "/корень";
        root2 = folder.Path() + "/second";
        std::vector<Row> rows, fiction;
        // Writes the content under the first root and files the record. Empty content means a
        // record without a file, which is how the missing one is made. The file name is read
        // before the row is moved away.
        const auto add = [&](Row row, const std::string& content) {
            if (!content.empty()) WriteBytes(Native(root1) / PathFromUtf8(row.filename), content);
            rows.push_back(std::move(row));
        };
        // Real files whose MD5 is known, in two layout folders: held.
        for (int i = 0; i < kSmallFiles; ++i) {
            // Each length from 100 to 339 occurs once, so no two files share an MD5. For i = 27 it
            // is 127 letters b, in folder 1000.
            const std::string content(100 + i, static_cast<char>('a' + i % 26));
            Row row;
            row.id = std::to_string(i);
            row.filename = std::to_string(i % 2 * 1000) + "/" + Md5Of(content);
            row.md5 = Md5Of(content);
            row.tth = i == 0 ? "" : Tth(i);  // one held record without a TTH
            row.size = std::to_string(content.size());
            // Record 0 puts an empty text here, which is why the tests expect held.size() - 1
            // entries in the held file.
            held.push_back(row.tth);
            add(row, content);
        }
        // Large sparse files with the catalogue's size and no MD5 to check: held unread.
        for (int i = 0; i < 3; ++i) {
            Row row;
            row.id = std::to_string(500 + i);
            row.filename = "2000/sparse" + std::to_string(i);
            row.tth = Tth(500 + i);
            row.size = std::to_string((3ull << 30) + i);
            fs::create_directories(Native(root1) / "2000");
            std::ofstream(Native(root1) / PathFromUtf8(row.filename)).close();
            // resize_file needs the file made just above and lengthens it without writing data.
            // The size, 3221225472 and up, no longer fits a signed 32-bit number.
            fs::resize_file(Native(root1) / PathFromUtf8(row.filename), (3ull << 30) + i);
            held.push_back(row.tth);
            rows.push_back(row);
        }
        // Right size, other content.
        Row damaged{.md5 = Md5Of("original!"),
                    .tth = Tth(600),
                    .filename = "1000/damaged",
                    .size = "9",
                    .id = "600"};
        // Both texts are 9 bytes, so only the MD5 can tell this file from a good one. Its TTH
        // stays out of held, because whether it counts depends on the test's MD5 option.
        add(damaged, "damaged!!");
        Row wrongSize{.md5 = Md5Of("short"),
                      .tth = Tth(601),
                      .filename = "1000/wrongsize",
                      .size = "6",
                      .id = "601"};
        // The catalogue says 6 bytes and the disk has 5, which shows without reading the content.
        add(wrongSize, "short");
        Row unfinished{.md5 = Md5Of("partial"),
                       .tth = Tth(602),
                       .filename = "1000/unfinished",
                       .size = "7",
                       .id = "602"};
        add(unfinished, "partial");
        // The file beside it has the right size and MD5. This control file alone makes the record
        // unfinished, so the audit must look for it before it trusts the size.
        WriteBytes(Native(root1) / "1000/unfinished.aria2", "control");
        Row missing{.md5 = Md5Of("gone"),
                    .tth = Tth(603),
                    .filename = "1000/missing",
                    .size = "4",
                    .id = "603"};
        add(missing, "");
        // Upper case on disk, lower case in the catalogue; a Cyrillic name.
        Row upper{.md5 = Md5Of("upper"),
                  .tth = Tth(604),
                  .filename = "3000/upper.pdf",
                  .size = "5",
                  .id = "604"};
        // Written by hand, since the name on disk differs from the record's. Where file names mind
        // case, opening the catalogue's path would not find it.
        WriteBytes(Native(root1) / "3000/UPPER.PDF", "upper");
        rows.push_back(upper);
        // The size counts UTF-8 bytes, so five Cyrillic letters make 10.
        Row cyrillic{.md5 = Md5Of("книга"),
                     .tth = Tth(605),
                     .filename = "3000/Книга.djvu",
                     .size = std::to_string(std::string("книга").size()),
                     .id = "605"};
        add(cyrillic, "книга");
        // Only in the second root; in both (the first one's copy counts).
        Row second{.md5 = Md5Of("second"),
                   .tth = Tth(606),
                   .filename = "4000/second",
                   .size = "6",
                   .id = "606"};
        WriteBytes(Native(root2) / "4000/second", "second");
        rows.push_back(second);
        Row both{.md5 = Md5Of("both"),
                 .tth = Tth(607),
                 .filename = "4000/both",
                 .size = "4",
                 .id = "607"};
        add(both, "both");
        WriteBytes(Native(root2) / "4000/both", "both");
        // No Filename: counted apart.
        rows.push_back(Row{.md5 = Md5Of("x"), .tth = Tth(608), .filename = "", .id = "608"});
        // Of the single records above only these four are held whether or not MD5 is checked.
        held.insert(held.end(), {Tth(604), Tth(605), Tth(606), Tth(607)});

        // Files no record names, and what the audit passes over.
        WriteBytes(Native(root1) / "1000/stray.bin", "stray");
        // This folder is not a numbered one, so the file counts as not in the catalogue but
        // appears in no map cell.
        WriteBytes(Native(root1) / "notes/readme.txt", "notes");
        // Names that begin with a dot and .aria2 files are passed over, so these three must not
        // raise the count of two stray files.
        WriteBytes(Native(root1) / ".hidden", "dot");
        WriteBytes(Native(root1) / "1000/.part", "dot");
        WriteBytes(Native(root1) / "1000/orphan.aria2", "control");
        // A link back to the root: followed, it would never end. Windows may not permit links.
        std::error_code noLinks;
        // The form with an error code does not throw, so where links are refused the tree is
        // simply built without one.
        fs::create_directory_symlink(Native(root1), Native(root1) / "1000/loop", noLinks);

        // The fiction collection's own file.
        fiction.push_back(Row{.md5 = Md5Of("novel"),
                              .tth = Tth(700),
                              .extension = "epub",
                              .filename = "1000/novel.epub",
                              .size = "5",
                              .id = "700"});
        // It lies in folder 1000 beside files of the main collection. Matched against that
        // catalogue alone it would be taken for a stray file.
        WriteBytes(Native(root1) / "1000/novel.epub", "novel");
        held.push_back(Tth(700));

        folder.Write("csv/libgen_000.csv", test::Csv(rows));
        folder.Write("csv/fiction_000.csv", test::Csv(fiction));
        options.csvFolder = folder.File("csv");
        // The first root goes in as CP1251 because its name is Cyrillic. The absent folder stands
        // in the middle, so a root that cannot be read must not keep the audit from the one after
        // it.
        options.roots = {Utf8ToCp1251(root1), folder.Path() + "/absent", root2};
        options.hashFolder = folder.File("hashes");
        options.cacheFile = FilePath(folder.File("work/md5-cache.txt"));
        // Made here so that the cache has a folder to be written to. The cache file itself does
        // not exist yet, so the first audit with MD5 has to read the files.
        fs::create_directories(Native(folder.File("work")));
    }

    // The tests' texts are UTF-8, as the file system's names are.
    static fs::path Native(const std::string& text) { return PathFromUtf8(text); }
    // A path under a root as the audit shows it, with the system's separators.
    static std::string Shown(const std::string& text) {
        return Utf8Path(PathFromUtf8(text).make_preferred());
    }

    // Each call starts with an empty result, while the options a test has changed stay in force.
    AuditResult Run(bool md5) {
        options.checkMd5 = md5;
        AuditResult result;
        RunCollectionAudit(options, result, {log, stop});
        return result;
    }

    std::string HeldFile() const { return folder.Read("hashes/CollectionHeld.xml"); }

    test::TempFolder folder;
    std::string root1, root2;
    std::vector<std::string> held;  // the TTHs of the held records
    AuditOptions options;
    test::RecordingLog log;
    test::RecordingProgress progress;
    bool stop = false;
};

std::size_t Count(const AuditResult& result, AuditState state) {
    return result.CountOf(state);
}

TEST_F(AuditTree, EveryStateIsCountedListedAndTheTreeIsLeftAsItWas) {
    // The hash folder, the cache and the catalogue lie beside the roots and not in them, so what
    // the audit writes cannot disturb the comparison.
    const auto before = Snapshot(Native(root1));
    const auto before2 = Snapshot(Native(root2));
    const AuditResult result = Run(false);
    EXPECT_EQ(Snapshot(Native(root1)), before);
    EXPECT_EQ(Snapshot(Native(root2)), before2);

    // Without MD5 the damaged file, of the right size, counts as held.
    EXPECT_EQ(Count(result, AuditState::Held), kSmallFiles + 3u + 1 + 4 + 1);
    // The sum above is 249: 240 small files, 3 sparse, the damaged one, 4 found by another name or
    // root, and the novel.
    EXPECT_EQ(Count(result, AuditState::Damaged), 0u);
    EXPECT_EQ(Count(result, AuditState::WrongSize), 1u);
    EXPECT_EQ(Count(result, AuditState::Unfinished), 1u);
    EXPECT_EQ(Count(result, AuditState::Missing), 1u);
    EXPECT_EQ(Count(result, AuditState::NotInCatalogue), 2u) << "stray.bin and readme.txt";
    EXPECT_EQ(result.catalog.withoutFilename, 1u);
    EXPECT_EQ(result.bytesHashed, 0u);

    const std::vector<std::string> lines = log.Utf8Lines();
    // Looks for a part of a line, so the texts below may leave out percentages, sizes and other
    // endings.
    const auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    // The 8 are the single records that have a Filename, the last 1 is the novel, 252 in all. The
    // record without a Filename is not among them, so the line reads 249 of 252.
    const std::size_t records = kSmallFiles + 3 + 8 + 1;
    EXPECT_TRUE(has("есть: " + std::to_string(kSmallFiles + 9) + " из " + std::to_string(records)));
    for (const char* state : {"неверный размер: 1 из", "повреждён: 0 из", "не читается: 0 из",
                              "не докачан: 1 из", "нет: 1 из", "нет в каталоге: 2, "})
        EXPECT_TRUE(has(state)) << state;
    EXPECT_TRUE(has("без Filename: 1"));
    EXPECT_TRUE(has("из них без TTH: 1"));
    EXPECT_TRUE(has("Корневая папка не читается: " + Shown(folder.Path() + "/absent")));
    EXPECT_TRUE(has("неверный размер: " + Shown(root1 + "/1000/wrongsize") +
                    ", ID 601, размер в каталоге 6, на диске 5"));
    EXPECT_TRUE(has("нет в каталоге: " + Shown(root1 + "/1000/stray.bin") + ", 5"));
    // The damaged file has the right size: unread, it counts as held.
    held.push_back(Tth(600));
    // With the damaged one added the list has 249 entries, and without the empty TTH 248 are left
    // to be skipped.
    EXPECT_TRUE(has("Список загрузки (первая вкладка) пропустит " +
                    std::to_string(held.size() - 1) + " файлов: CollectionHeld.xml"));

    // The held file names exactly the held records with a TTH, at the path they were found.
    const std::string xml = HeldFile();
    std::size_t files = 0;
    for (std::size_t at = xml.find("<File "); at != xml.npos; at = xml.find("<File ", at + 1))
        ++files;
    // The count catches entries too many or written twice, and the loop below catches wrong ones.
    EXPECT_EQ(files, held.size() - 1);
    for (const std::string& tth : held)
        if (!tth.empty()) EXPECT_NE(xml.find("TTH=\"" + tth + "\""), xml.npos) << tth;
    for (int n : {601, 602, 603}) EXPECT_EQ(xml.find(Tth(n)), xml.npos) << n;
    // The path carries the name as it is on disk, not the lower-case one of the catalogue.
    EXPECT_NE(xml.find("Path=\"" + Shown(root1 + "/3000/UPPER.PDF") + "\""), xml.npos);
    EXPECT_NE(xml.find("Path=\"" + Shown(root1 + "/3000/Книга.djvu") + "\""), xml.npos);
    EXPECT_NE(xml.find("Path=\"" + Shown(root2 + "/4000/second") + "\""), xml.npos);
    EXPECT_NE(xml.find("Path=\"" + Shown(root1 + "/4000/both") + "\""), xml.npos);
}

// Five audits share one cache file: it is built, used whole, used but for one file, replaced after
// damage, and used whole again.
TEST_F(AuditTree, Md5FindsTheDamagedFileAndTheCacheSparesASecondReading) {
    AuditResult result = Run(true);
    EXPECT_EQ(Count(result, AuditState::Damaged), 1u);
    EXPECT_EQ(Count(result, AuditState::Held), kSmallFiles + 3u + 4 + 1);
    std::uint64_t smallBytes = 0;
    for (int i = 0; i < kSmallFiles; ++i) smallBytes += 100 + i;
    // The small files come to 52680 bytes and the rest to 39, for damaged, upper, the Cyrillic
    // book, second, both and novel. The files of wrong size, unfinished or without an MD5 add
    // nothing, as they are settled without reading.
    const std::uint64_t hashed = smallBytes + 9 + 5 + 10 + 6 + 4 + 5;  // + damaged, upper, ...
    EXPECT_EQ(result.bytesHashed, hashed) << "sparse files without an MD5 are not read";
    const std::vector<std::string> lines = log.Utf8Lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "повреждён: " + Shown(root1 + "/1000/damaged") + ", ID 600, MD5 в каталоге " +
                      Md5Of("original!") + ", на диске " + Md5Of("damaged!!")),
        lines.end());

    // Nothing changed: no content is read again, and the states are the same.
    const std::size_t hashedFiles = kSmallFiles + 6;
    result = Run(true);
    EXPECT_EQ(result.bytesHashed, 0u);
    EXPECT_EQ(result.filesFromCache, hashedFiles);
    EXPECT_EQ(Count(result, AuditState::Damaged), 1u);

    // A file written anew is read again, alone.
    WriteBytes(Native(root1) / "4000/both", "BOTH");
    // The new text has the same 4 bytes in length, so size alone cannot give the change away. The
    // intact copy in the second root does not help: the first root's copy counts, and the record
    // becomes damaged.
    result = Run(true);
    EXPECT_EQ(result.bytesHashed, 4u);
    EXPECT_EQ(Count(result, AuditState::Damaged), 2u);

    // A damaged cache is said so, and built anew.
    folder.Write("work/md5-cache.txt", "vorlat-md5-cache 1\r\nrubbish\r\n");
    result = Run(true);
    // The file both was rewritten with as many bytes as it had, so the full sum is the same as at
    // first.
    EXPECT_EQ(result.bytesHashed, hashed - 4 + 4);
    const std::vector<std::string> said = log.Utf8Lines();
    EXPECT_NE(std::find(said.begin(), said.end(),
                        "Кэш MD5 повреждён и будет построен заново: " +
                            folder.File("work/md5-cache.txt")),
              said.end());
    // Reading nothing now proves that the audit before it left a usable cache in place of the
    // damaged one.
    result = Run(true);
    EXPECT_EQ(result.bytesHashed, 0u);
}

TEST_F(AuditTree, StopKeepsTheEarlierHeldFileAndShowsWhatWasChecked) {
    Run(false);
    const std::string earlier = HeldFile();
    // A finished audit would now leave record 604 out of the held file, so an unchanged file shows
    // that none was written. Records 603 and 604 are the two without a file.
    fs::remove(Native(root1) / "3000/UPPER.PDF");
    // Stopped while folders are listed, no record is known to be missing yet; stopped while
    // files are hashed, the listing has ended.
    const std::pair<const char*, std::size_t> phases[] = {{" Audit... папка 3", 0},
                                                          {" Audit... 0 / ", 2}};
    for (const auto& [phase, missing] : phases) {
        progress.onPump = [&] {
            // The progress texts are CP1251, so the phase is converted before the comparison, and
            // only the start of the text has to match. back() needs the check for empty first.
            if (!progress.shown.empty() && progress.shown.back().rfind(Utf8ToCp1251(phase), 0) == 0)
                stop = true;
        };
        const AuditResult result = Run(true);
        EXPECT_TRUE(result.stopped) << phase;
        EXPECT_TRUE(result.map.stopped) << phase;
        EXPECT_EQ(HeldFile(), earlier) << phase;
        EXPECT_EQ(log.Utf8Lines().back(), "остановлено: показано то, что проверено до Stop");
        EXPECT_EQ(Count(result, AuditState::Missing), missing) << phase;
    }
}

TEST_F(AuditTree, AHeldFileThatCannotBeWrittenIsAnErrorAndTheEarlierOneStays) {
    Run(false);
    const std::string earlier = HeldFile();
    // Where the new file would be written first, a folder stands.
    fs::create_directories(Native(options.hashFolder) / "CollectionHeld.xml.new");
    // This makes two records missing instead of one. The log still has the first audit's lines,
    // and only the second can have written the count of 2 looked for below.
    fs::remove(Native(root1) / "1000/wrongsize");
    // The folder standing at the temporary name cannot be opened as a file, so the write fails
    // before CollectionHeld.xml is touched.
    EXPECT_THROW(Run(false), PlatformError);
    EXPECT_EQ(HeldFile(), earlier);
    const std::vector<std::string> lines = log.Utf8Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("нет: 2 из", 0) == 0;
    })) << "the summary is logged before the held file is written";
}

TEST_F(AuditTree, TheDownloadListLeavesOutExactlyTheHeldFiles) {
    // MD5 is checked here, so the damaged file is not held and must be offered for download again.
    Run(true);
    DownloadListOptions list;
    list.csvFolder = options.csvFolder;
    // Otherwise the record without a Filename could be dropped for that reason, and the sum of
    // lines below counts it.
    list.requireFilename = false;
    // The audit's output folder is the list's input folder. This is the link between the two that
    // the test is about.
    list.tthFolder = options.hashFolder;
    list.url = "http://library/";
    list.outputPath = folder.File("list.txt");
    BuildDownloadList(list, {log, stop});
    const std::string addresses = folder.Read("list.txt");
    // The held records with a TTH are left out; the one without a TTH cannot be.
    for (const char* md5text : {"original!", "short", "partial", "gone", "x"})
        EXPECT_NE(addresses.find(Md5Of(md5text)), addresses.npos) << md5text;
    for (const char* md5text : {"upper", "книга", "second", "both", "novel"})
        EXPECT_EQ(addresses.find(Md5Of(md5text)), addresses.npos) << md5text;
    std::size_t lines = std::count(addresses.begin(), addresses.end(), '\n');
    // The four are damaged, wrongsize, unfinished and missing. The three sparse files have a TTH
    // and are left out like the other held ones.
    EXPECT_EQ(lines, 1u + 4 + 1)
        << "one small file without a TTH, four not held, the no-Filename one";
}

TEST_F(AuditTree, MapCellsCountEachLayoutFolderOfEachCollection) {
    const AuditResult result = Run(false);
    ASSERT_TRUE(result.map.HasBoth());
    std::vector<std::string> cells;
    for (const CoverageCell& cell : result.map.cells) {
        // Each cell becomes one text, with F before a fiction folder and the states at zero left
        // out, so a failure shows the whole map at once.
        std::string text =
            (cell.collection == Collection::Fiction ? "F" : "") + std::to_string(cell.folder) + ":";
        for (std::size_t s = 0; s < kAuditStateCount; ++s)
            if (cell.counts[s] > 0)
                text += " " + Cp1251ToUtf8(AuditStateName(static_cast<AuditState>(s))) + "=" +
                        std::to_string(cell.counts[s]);
        cells.push_back(text);
    }
    // Folder 1000 holds 121: its 120 small files and the damaged one, unread here. The novel from
    // the same folder on disk is in a cell of its own, and notes/readme.txt is in none.
    EXPECT_EQ(cells, (std::vector<std::string>{
                         "0: есть=120",
                         "1000: есть=121 неверный размер=1 не докачан=1 нет=1 нет в каталоге=1",
                         "2000: есть=3",
                         "3000: есть=2",
                         "4000: есть=2",
                         "F1000: есть=1",
                     }));
    test::RecordingLog clicked;
    // Cell 1 is folder 1000 of the main collection. Four lines are its wrong size, unfinished,
    // missing and stray entries; the 121 held ones are not listed.
    AddCellRecords(result, result.map.cells[1], clicked);
    EXPECT_EQ(clicked.Utf8Lines().size(), 4u);
}

TEST_F(AuditTree, AFileThatMayNotBeReadIsSaidSo) {
#ifdef _WIN32
    GTEST_SKIP() << "read permission is taken away on POSIX systems";
#else
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    fs::permissions(Native(root1) / "4000/both", fs::perms::none);
    // The state must show without MD5 too, so finding the right size is not enough to call a file
    // held. The readable copy in the second root does not stand in for it.
    for (bool md5 : {false, true}) {
        const AuditResult result = Run(md5);
        EXPECT_EQ(Count(result, AuditState::Unreadable), 1u) << md5;
    }
    fs::permissions(Native(root1) / "4000/both", fs::perms::owner_all);
#endif
}

TEST_F(AuditTree, ReportRowsForEveryRecordNotHeldAndEveryStrayFile) {
    const AuditResult result = Run(true);
    // The audit above checked MD5, which is what fills the last column of the damaged row. A
    // missing file has that column and the size on disk empty.
    WriteAuditReport(result, FilePath(folder.File("report.csv")));
    const std::string report = folder.Read("report.csv");
    EXPECT_EQ(report.rfind("\"Состояние\",\"Путь\",\"ID\",\"MD5\",\"Размер в каталоге\","
                           "\"Размер на диске\",\"MD5 на диске\"\r\n",
                           0),
              0u);
    for (const std::string& row :
         {"\"повреждён\",\"" + Shown(root1 + "/1000/damaged") + "\",\"600\",\"" +
              Md5Of("original!") + "\",\"9\",\"9\",\"" + Md5Of("damaged!!") + "\"\r\n",
          "\"нет\",\"" + Shown(root1 + "/1000/missing") + "\",\"603\",\"" + Md5Of("gone") +
              "\",\"4\",\"\",\"\"\r\n",
          "\"нет в каталоге\",\"" + Shown(root1 + "/notes/readme.txt") +
              "\",\"\",\"\",\"\",\"5\",\"\"\r\n"})
        EXPECT_NE(report.find(row), report.npos) << row;
    // One heading, four records not held and two stray files. The record without a Filename gets
    // no row.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1 + 4 + 2);
}

// A folder without catalogue files must not end in an empty held file: the hash folder is not even
// created.
TEST(CollectionAuditTest, AFolderWithoutCatalogueFilesChecksNothing) {
    test::TempFolder folder;
    test::RecordingLog log;
    AuditOptions options;
    options.csvFolder = folder.Path();
    options.hashFolder = folder.File("hashes");
    AuditResult result;
    bool stop = false;
    RunCollectionAudit(options, result, {log, stop});
    EXPECT_FALSE(result.catalogueFound);
    EXPECT_FALSE(fs::exists(NativePath(folder.File("hashes"))));
}

TEST(CollectionAuditTest, NamesOutside1251KeepTheirBytesAndShowAsQuestionMarks) {
    test::TempFolder folder;
    const std::vector<Row> rows = {
        {.md5 = Md5Of("kanji"), .tth = Tth(1), .filename = "0/漢字.pdf", .size = "5"},
        {.md5 = Md5Of("word"), .tth = Tth(2), .filename = "0/字典.pdf", .size = "40"},
    };
    // The first record matches its 5 bytes on disk. The second says 40 where the file has 4, so
    // that a line with such a name is logged.
    folder.Write("csv/libgen_0.csv", test::Csv(rows));
    const fs::path root = PathFromUtf8(folder.Path() + "/root");
    WriteBytes(root / PathFromUtf8("0/漢字.pdf"), "kanji");
    WriteBytes(root / PathFromUtf8("0/字典.pdf"), "word");
    WriteBytes(root / PathFromUtf8("0/字.bin"), "stray");
    AuditOptions options;
    options.csvFolder = folder.File("csv");
    options.roots = {folder.File("root")};
    options.hashFolder = folder.File("hashes");
    test::RecordingLog log;
    AuditResult result;
    bool stop = false;
    RunCollectionAudit(options, result, {log, stop});
    EXPECT_EQ(result.CountOf(AuditState::Held), 1u);
    const std::vector<std::string> lines = log.Utf8Lines();
    // The slash at the end stays, so file names can be put straight after it.
    const std::string shown = Utf8Path(PathFromUtf8(folder.Path() + "/root/0/").make_preferred());
    for (const std::string& line :
         {"неверный размер: " + shown + "??.pdf, ID 1, размер в каталоге 40, на диске 4",
          "нет в каталоге: " + shown + "?.bin, 5"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // The log shows one question mark for each character it cannot write, but the held file must
    // keep the true name, or the path would lead to no file.
    EXPECT_NE(folder.Read("hashes/CollectionHeld.xml").find(shown + "漢字.pdf"), std::string::npos);
}

TEST(CollectionAuditTest, NumbersAreShownAsPeopleReadThem) {
    EXPECT_EQ(GroupedNumber(1234567), "1 234 567");
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(ByteSize(512), "512 B");
    // Divided by 1024 four times this is about 31.89, rounded to one digit after a decimal comma.
    EXPECT_EQ(ByteSize(35068687106867ull), "31,9 TB");
    EXPECT_EQ(Duration(98), "1:38");
    // 3723 is 3600 + 2 * 60 + 3. Minutes get a leading zero only when hours stand before them, as
    // the line above shows.
    EXPECT_EQ(Duration(3723), "1:02:03");
}

}  // namespace
}  // namespace vorlat
