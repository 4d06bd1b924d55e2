// The import of a database dump shaped like the library's: `hashes` then `updated` with their
// real column lists, extended INSERTs of about 1 MB, as mysqldump writes them.
//
//   dump_import_bench [--data DIR] [--records N] [--repeat R] [--profile sql]
//
// Each round imports the .sql and its .gz and runs the baselines beside them: `wc -l` over the
// .sql, and `gzip -dc FILE | wc -l`. Times are CPU seconds (user + system) and, since the import
// works on a second core, wall-clock seconds beside them. The peak memory of an import of the
// .sql is measured in a child process. Exits 2 when a median CPU ratio misses its target: the
// .sql within 5× `wc -l`, the .gz within 1.5× the gzip pipeline, the peak under 100 MB plus 64
// bytes per hashes row.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "ChildProcess.h"
#include "Median.h"
#include "QuietSinks.h"
#include "dump/ImportDump.h"

namespace {

namespace fs = std::filesystem;
using vorlat::bench::Median;

// The INSERTs name no columns, so the values GenerateDump appends must follow this order and
// number 47 in each row; a column added here needs its value at the same place there.
constexpr const char* kUpdatedColumns[] = {"ID",
                                           "Title",
                                           "VolumeInfo",
                                           "Series",
                                           "Periodical",
                                           "Author",
                                           "Year",
                                           "Edition",
                                           "Publisher",
                                           "City",
                                           "Pages",
                                           "PagesInFile",
                                           "Language",
                                           "Topic",
                                           "Library",
                                           "Issue",
                                           "Identifier",
                                           "ISSN",
                                           "ASIN",
                                           "UDC",
                                           "LBC",
                                           "DDC",
                                           "LCC",
                                           "Doi",
                                           "Googlebookid",
                                           "OpenLibraryID",
                                           "Commentary",
                                           "DPI",
                                           "Color",
                                           "Cleaned",
                                           "Orientation",
                                           "Paginated",
                                           "Scanned",
                                           "Bookmarked",
                                           "Searchable",
                                           "Filesize",
                                           "Extension",
                                           "MD5",
                                           "Generic",
                                           "Visible",
                                           "Locator",
                                           "Local",
                                           "TimeAdded",
                                           "TimeLastModified",
                                           "Coverurl",
                                           "Tags",
                                           "IdentifierWODash"};
constexpr const char* kHashColumns[] = {"md5", "crc32",   "edonkey", "aich",   "sha1",
                                        "tth", "torrent", "btih",    "sha256", "ipfs_cid"};

// Cyrillic words put two-byte UTF-8 letters into the text, and the apostrophe and double quotes
// make Quoted emit backslash escapes, so the import meets more than plain ASCII.
const char* const kWords[] = {"algebra",    "linear",       "theory", "of",      "and",
                              "the",        "introduction", "физика", "основы",  "теории",
                              "математика", "курс",         "it's",   "methods", "analysis",
                              "systems",    "\"quoted\"",   "история"};

// Batches rows into extended INSERTs. The order of calls is Table, its Rows, the next Table, and
// End at the close; rows still in statement_ are not written by destruction, so End must come
// last.
class DumpWriter {
public:
    explicit DumpWriter(const std::string& path) : out_(path, std::ios::binary) {}

    void Table(const char* name, const char* const* columns, std::size_t count) {
        // Rows still pending belong to the previous table and must reach the file before the new
        // table's DROP and CREATE.
        Flush();
        out_ << "DROP TABLE IF EXISTS `" << name << "`;\n/*!40101 SET character_set_client = "
             << "utf8 */;\nCREATE TABLE `" << name << "` (\n";
        for (std::size_t i = 0; i < count; ++i)
            out_ << "  `" << columns[i] << "` varchar(200) DEFAULT '',\n";
        // The first column becomes the key: md5 for hashes, ID for updated. This line also ends
        // the column list, which is why each column above it may end in a comma.
        out_ << "  PRIMARY KEY (`" << columns[0] << "`)\n) ENGINE=MyISAM DEFAULT CHARSET=utf8;\n"
             << "LOCK TABLES `" << name << "` WRITE;\n";
        table_ = name;
    }
    // Takes the values of one row already quoted and joined by commas, without the outer
    // parentheses, which are added here.
    void Row(const std::string& values) {
        if (statement_.empty())
            statement_ = "INSERT INTO `" + table_ + "` VALUES (";
        else
            statement_ += ",(";
        statement_ += values;
        statement_ += ')';
        // The size is tested after the row is added, so a statement passes 1,048,576 bytes by at
        // most its last row and a row is never split between statements.
        if (statement_.size() > (1 << 20)) Flush();
    }
    void Flush() {
        // Without this test the first Table call, and a Flush straight after a full batch, would
        // write a lone semicolon.
        if (statement_.empty()) return;
        out_ << statement_ << ";\n";
        statement_.clear();
    }
    void End() {
        Flush();
        out_ << "UNLOCK TABLES;\n-- Dump completed\n";
    }

private:
    std::ofstream out_;
    std::string table_;
    std::string statement_;
};

std::string Hex(std::mt19937_64& random, int digits, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (char& c : text) c = set[random() & 15];
    return text;
}

// Base32 letters of random bytes, as a TTH (24 bytes, 39 letters) or an AICH (20, 32).
std::string Base32(std::mt19937_64& random, int bytes) {
    // The low bits of buffer hold the bits not yet turned into letters, and bits counts them.
    // Older bits shift upwards and are masked off by 31, so they need no clearing.
    std::string text;
    unsigned buffer = 0;
    int bits = 0;
    for (int i = 0; i < bytes; ++i) {
        buffer = (buffer << 8) | static_cast<unsigned>(random() & 255);
        // One byte gives one or two letters. The first byte brings bits to 8: one letter is taken
        // from the top five and 3 bits stay; the second makes 11, giving two letters and leaving
        // 1.
        for (bits += 8; bits >= 5; bits -= 5)
            text += "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"[(buffer >> (bits - 5)) & 31];
    }
    // Left-over bits are padded with zeros on the right to a full letter. 24 bytes are 192 bits:
    // 38 letters and 2 bits over, hence a 39th; 20 bytes are 160 bits, exactly 32 letters.
    if (bits > 0) text += "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"[(buffer << (5 - bits)) & 31];
    return text;
}

// Makes a MySQL string literal: it's becomes 'it\'s'. Working byte by byte does not harm UTF-8,
// whose multi-byte letters contain no ASCII bytes.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'' || c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

std::string Words(std::mt19937_64& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += kWords[random() % std::size(kWords)];
    }
    return text;
}

// The MD5 of record i, the same in both tables.
std::string Md5Of(std::uint64_t i) {
    // A generator of its own, seeded from i alone, lets both table loops compute the same MD5
    // without storing it and without advancing the main generator.
    std::mt19937_64 random(i * 2654435761u + 7);
    return Hex(random, 32, true);
}

// Values joined by commas, as a row of an INSERT.
class RowText {
public:
    // The value goes in as it stands, so one call may carry several columns: "'','',''" fills
    // three. Text that needs quotes and escapes goes through AddQuoted.
    RowText& Add(std::string_view value) {
        if (!text_.empty()) text_ += ',';
        text_ += value;
        return *this;
    }
    RowText& AddQuoted(const std::string& value) { return Add(Quoted(value)); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

void GenerateDump(const std::string& path, std::uint64_t records) {
    // The fixed seed makes the dump repeatable for a given number of records. Adding, removing or
    // reordering draws changes the values that follow.
    std::mt19937_64 random(42);
    DumpWriter dump(path);
    dump.Table("hashes", kHashColumns, std::size(kHashColumns));
    for (std::uint64_t i = 1; i <= records; ++i) {
        if (i % 50 == 0) continue;  // 2 % of the files have no hashes row
        RowText row;
        row.AddQuoted(Md5Of(i)).AddQuoted(Hex(random, 8, true)).AddQuoted(Hex(random, 32, true));
        row.AddQuoted(Base32(random, 20)).AddQuoted(Hex(random, 40, true));
        row.AddQuoted(Base32(random, 24)).Add("''").AddQuoted(Hex(random, 40, true));
        row.AddQuoted(Hex(random, 64, false)).Add("''");
        dump.Row(row.Text());
    }
    dump.Table("updated", kUpdatedColumns, std::size(kUpdatedColumns));
    for (std::uint64_t i = 1; i <= records; ++i) {
        RowText row;
        // The title has 3 to 10 words. The ID is written without quotes, as a number, like the
        // page count in the file, the DPI and the file size below.
        row.Add(std::to_string(i)).AddQuoted(Words(random, 3 + int(random() % 8)));
        row.Add("'','',''").AddQuoted(Words(random, 2));
        row.AddQuoted(std::to_string(1950 + random() % 70)).Add("''").AddQuoted(Words(random, 1));
        row.Add("''").AddQuoted(std::to_string(random() % 900));
        row.Add(std::to_string(random() % 900)).Add("'English','','',''");
        row.AddQuoted("978-5-" + std::to_string(random() % 100000));
        // Ten empty columns from ISSN to Commentary, 0 for DPI, then seven empty ones from Color
        // to Searchable, so that the next value lands on Filesize.
        row.Add("'','','','','','','','','','',0,'','','','','','',''");
        row.Add(std::to_string(random() % 50000000)).Add("'pdf'").AddQuoted(Md5Of(i)).Add("''");
        // One record in a hundred is marked in Visible. As 100 is a multiple of 50, these records
        // are also among those without a hashes row.
        row.Add(i % 100 == 0 ? "'ban'" : "''").Add("'',0,'2012-01-01 00:00:00'");
        row.Add("'2014-01-01 00:00:00'");
        // Covers are grouped by thousands: record 1234 gets covers/1000/x.jpg, record 999
        // covers/0/x.jpg.
        row.AddQuoted("covers/" + std::to_string(i - i % 1000) + "/x.jpg").Add("'',''");
        dump.Row(row.Text());
    }
    dump.End();
}

vorlat::bench::RunTimes ImportTimes(const std::string& dump, const std::string& folder) {
    // Each import starts without the output of the one before, and the deletion happens before the
    // clocks are read, so it is not counted.
    fs::remove_all(folder);
    vorlat::bench::QuietLog log;
    bool stop = false;
    const double cpu = vorlat::bench::ProcessCpuSeconds();
    const double wall = vorlat::bench::WallSeconds();
    // A failed import has no meaningful time, so the process ends with 1. In the child of
    // ImportPeakMiB this ends only the child, whose parent then finds the pipe empty.
    if (!vorlat::ImportDump({vorlat::FilePath(dump), vorlat::FilePath(folder)}, {log, stop}))
        std::exit(1);
    return {vorlat::bench::ProcessCpuSeconds() - cpu, vorlat::bench::WallSeconds() - wall};
}

// The peak resident set an import adds, in MiB, measured in a child so that nothing done before
// in this process hides it.
double ImportPeakMiB(const std::string& dump, const std::string& folder) {
    // The child inherits a copy of unwritten output and would print it a second time if a failed
    // import made it leave through std::exit.
    std::fflush(stdout);
    int channel[2];
    if (pipe(channel) != 0) return 1e9;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss is a high-water mark in KiB that never falls, so what the child had at its
        // start is subtracted: a rise of 51,200 is reported as 50 MiB.
        const long before = usage.ru_maxrss;
        ImportTimes(dump, folder);
        getrusage(RUSAGE_SELF, &usage);
        const double grown = (usage.ru_maxrss - before) / 1024.0;
        // _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(write(channel[1], &grown, sizeof grown) == sizeof grown ? 0 : 1);
    }
    // The parent must give up its own writing end before it reads; otherwise, with a child that
    // died without answering, the read would wait for ever.
    close(channel[1]);
    double grown = 1e9;
    // A child that failed, or a fork that did, leaves nothing to read. The result is then 1e9,
    // which exceeds the limit in main and makes the benchmark miss its target.
    if (::read(channel[0], &grown, sizeof grown) != sizeof grown) grown = 1e9;
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return grown;
}

// The times of the rounds, of one kind (CPU or wall), and the import's ratios to its baseline.
struct Series {
    // Keeps only the pointer, so the name must outlive the series; main passes string literals.
    explicit Series(const char* kindName) : kind(kindName) {}

    const char* kind;
    std::vector<double> wc, sql, gzip, gz, sqlRatios, gzRatios;

    void Add(double wcTime, double sqlTime, double gzipTime, double gzTime) {
        wc.push_back(wcTime);
        sql.push_back(sqlTime);
        gzip.push_back(gzipTime);
        gz.push_back(gzTime);
        // Ratios are taken within a round, so a slow spell of the machine weighs on both sides.
        // With wc at 1, 2, 4 and imports at 4, 6, 20 the ratios are 4, 3, 5, median 4, whereas the
        // medians alone would give 6 / 2 = 3.
        sqlRatios.push_back(sqlTime / wcTime);
        gzRatios.push_back(gzTime / gzipTime);
    }
    // Needs at least one Add before it, since back() on an empty vector is undefined.
    void PrintLast() const {
        std::printf(
            "  %-4s wc -l %.3f s, import .sql %.3f s (%.2fx); gzip -dc | wc -l %.3f s, "
            "import .gz %.3f s (%.2fx)\n",
            kind, wc.back(), sql.back(), sqlRatios.back(), gzip.back(), gz.back(), gzRatios.back());
    }
    void PrintMedians() const {
        std::printf(
            "median %s s: wc -l %.3f, import .sql %.3f, gzip|wc %.3f, import .gz %.3f; "
            ".sql / wc -l %.2f, .gz / gzip -dc | wc -l %.2f\n",
            kind, Median(wc), Median(sql), Median(gzip), Median(gz), Median(sqlRatios),
            Median(gzRatios));
    }
};

}  // namespace

int main(int argc, char** argv) {
    vorlat::bench::BenchArgs args(argc, argv);
    std::string data = "bench-data";
    std::uint64_t records = 1000000;
    int repeat = 3;
    args.Read("--data", data);
    args.Read("--records", records);
    args.Read("--repeat", repeat);

    // The record count is part of the folder name, so dumps of different sizes are kept side by
    // side.
    const std::string base = data + "/dump-" + std::to_string(records);
    const std::string sql = base + "/libgen.sql";
    const std::string gz = base + "/libgen.sql.gz";
    // The .gz is made last, so a run broken off while writing the .sql generates it again. An
    // existing dump is reused as it is: after a change to GenerateDump its folder must be deleted
    // by hand.
    if (!fs::exists(gz)) {
        fs::create_directories(base);
        std::printf("generating %" PRIu64 " records into %s\n", records, sql.c_str());
        GenerateDump(sql, records);
        vorlat::bench::RunForCpuSeconds({"gzip", "-kc", sql}, gz);
    }
    // Matches the rows GenerateDump skips: of 1,000,000 records 20,000 are left out, giving
    // 980,000.
    const std::uint64_t hashRows = records - records / 50;
    std::printf("dump: %.0f MB, gz %.0f MB, %" PRIu64 " records, %" PRIu64 " hashes rows\n",
                fs::file_size(sql) / 1e6, fs::file_size(gz) / 1e6, records, hashRows);

    // Measured first, while this process is still small: a child starts from its parent's size.
    const double peak = ImportPeakMiB(sql, base + "/csv");
    // For 980,000 rows, 64 bytes each are 59.8 MiB, so the limit is about 159.8 MiB.
    const double peakLimit = 100.0 + 64.0 * double(hashRows) / (1 << 20);
    std::string profile;
    args.Read("--profile", profile);
    if (profile == "sql") {
        // Only imports of the .sql, for perf.
        for (int round = 0; round < repeat; ++round) ImportTimes(sql, base + "/csv");
        return 0;
    }

    Series cpu("CPU"), wall("wall");
    // One round more than asked for: with repeat 3 everything runs four times and three rounds
    // count.
    for (int round = 0; round <= repeat; ++round) {
        const auto wc = vorlat::bench::RunForTimes({"wc", "-l", sql});
        const auto fromSql = ImportTimes(sql, base + "/csv");
        // The path reaches the shell as $0 instead of being pasted into the script, so spaces or
        // quotes in it do no harm.
        const auto gzip = vorlat::bench::RunForTimes({"sh", "-c", "gzip -dc \"$0\" | wc -l", gz});
        const auto fromGz = ImportTimes(gz, base + "/csv");
        if (round == 0) continue;  // warms the caches
        cpu.Add(wc.cpu, fromSql.cpu, gzip.cpu, fromGz.cpu);
        wall.Add(wc.wall, fromSql.wall, gzip.wall, fromGz.wall);
        std::printf("round %d:\n", round);
        cpu.PrintLast();
        wall.PrintLast();
    }
    // Only the import's output goes; the dump stays for the next run.
    fs::remove_all(base + "/csv");

    cpu.PrintMedians();
    wall.PrintMedians();
    const double sqlRatio = Median(cpu.sqlRatios), gzRatio = Median(cpu.gzRatios);
    std::printf(
        "targets: .sql within 5x wc -l (CPU), towards 7x on 2 cores (wall); .gz within "
        "1.5x gzip -dc | wc -l (CPU)\n");
    std::printf("peak growth of an import: %.1f MiB (limit %.1f MiB)\n", peak, peakLimit);
    // Wall-clock ratios are printed but do not decide the exit code.
    return sqlRatio <= 5 && gzRatio <= 1.5 && peak <= peakLimit ? 0 : 2;
}
