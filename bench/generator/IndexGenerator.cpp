/*
 * Builds a made-up catalogue and the hash files that go with it. GenerateIndex writes the CSV
 * files first, drawing each field from one seeded Generator, and sets aside an entry for each
 * record whose TTH is to be held. Those entries are then joined by ones foreign to the catalogue,
 * shuffled and spread over the XML files. All draws for the texts come from the same engine in a
 * fixed order, so adding, dropping or moving one changes everything generated after it.
 */
#include "IndexGenerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string_view>

namespace vorlat::bench {
namespace {

// The fields of a record are listed in this same order, and their array takes its length from
// here. A column added without its field still compiles and leaves the last field empty. The kept
// records also pick the title and file name by position, 1 and 20.
constexpr std::array<std::string_view, 24> kColumns = {
    "ID",       "Title",     "Author",   "Series",   "Publisher", "City",
    "Year",     "Edition",   "Pages",    "Language", "Topic",     "Identifier",
    "Filesize", "Extension", "MD5",      "CRC32",    "eDonkey",   "AICH",
    "SHA1",     "TTH",       "Filename", "Local",    "TimeAdded", "Coverurl"};

constexpr std::array<std::string_view, 16> kLatinWords = {
    "Introduction", "to",        "Algorithms", "Theory", "of",      "Graphs",
    "Quantum",      "Methods",   "Applied",    "Linear", "Algebra", "Handbook",
    "Organic",      "Chemistry", "Analysis",   "Volume"};

constexpr std::array<std::string_view, 16> kCyrillicWords = {
    "Основы", "теории",  "графов", "Курс", "высшей", "математики", "Введение", "в",
    "физику", "Сборник", "задач",  "по",   "химии",  "Справочник", "инженера", "Том"};

constexpr std::array<std::string_view, 12> kNames = {
    "Knuth D.E.", "Иванов И.И.",     "Smith, John", "Петров П.",    "Landau L.D.", "Сидорова А.",
    "Cormen T.",  "Колмогоров А.Н.", "Feynman R.",  "Арнольд В.И.", "Dirac P.",    "Ландау Л.Д."};

// "PDF" stands beside "pdf" so that extensions come in both cases.
constexpr std::array<std::string_view, 6> kExtensions = {"pdf", "djvu", "epub",
                                                         "chm", "fb2",  "PDF"};

constexpr std::string_view kBase32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr std::string_view kHex = "0123456789ABCDEF";

class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    // The remainder of one draw, so the result is 0 to n - 1; n must not be 0.
    std::uint64_t Below(std::uint64_t n) { return random_() % n; }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    std::string Symbols(std::string_view alphabet, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += alphabet[Below(alphabet.size())];
        return s;
    }

    std::string Title() {
        std::string title;
        // Below(6) gives 0 to 5, so a title has 3 to 8 words.
        const int words = 3 + static_cast<int>(Below(6));
        for (int i = 0; i < words; ++i) {
            // Some words are joined by a comma, so a reader that splits lines at commas without
            // minding the quotes gets too many fields.
            if (i > 0) title += Chance(0.1) ? ", " : " ";
            title += Chance(0.4) ? kCyrillicWords[Below(kCyrillicWords.size())]
                                 : kLatinWords[Below(kLatinWords.size())];
        }
        // The inner quotes are doubled here, as CSV needs within a quoted field, because Quoted
        // adds only the outer pair.
        if (Chance(0.1)) title += " \"\"2nd ed.\"\"";
        return title;
    }

private:
    std::mt19937_64 random_;
};

// Escapes nothing: a quote inside the field must arrive already doubled.
std::string Quoted(std::string_view field) {
    std::string s = "\"";
    s += field;
    s += '"';
    return s;
}

struct HashEntry {
    std::string name;
    std::string tth;
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the CRLF line ends as they are in the text, so the byte counts taken from
    // the text's size match the file on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one check reports both.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Both file counts in the shape must be at least 1, since they are divided by. When a file cannot
// be written the exception passes to the caller, and the files written before it stay on disk.
GeneratedIndex GenerateIndex(const std::string& csvFolder, const std::string& hashFolder,
                             const IndexShape& shape) {
    std::filesystem::create_directories(csvFolder);
    std::filesystem::create_directories(hashFolder);
    Generator gen(shape.seed);
    GeneratedIndex index;
    std::vector<HashEntry> hashEntries;

    std::string header;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        if (c > 0) header += ',';
        header += Quoted(kColumns[c]);
    }
    // Rounded up so that no record is left over: 1000 records in 3 files give 334 per file, and
    // the files get 334, 334 and 332.
    const std::uint64_t perFile = (shape.records + shape.csvFiles - 1) / shape.csvFiles;
    std::uint64_t id = 1;
    for (int f = 0; f < shape.csvFiles; ++f) {
        const auto path =
            std::filesystem::path(csvFolder) / ("libgen_" + std::to_string(f) + ".csv");
        std::string text = header + "\r\n";
        // The id runs on across the files, and its bound ends the last ones early. With 4 records
        // in 3 files the third holds only the header.
        for (std::uint64_t r = 0; r < perFile && id <= shape.records; ++r, ++id) {
            const std::string md5 = gen.Symbols(kHex, 32);
            const std::string tth = gen.Chance(0.03) ? "" : gen.Symbols(kBase32, 39);
            // Integer division drops the last three digits: id 1234 goes to folder 1000, and id
            // 999 to folder 0.
            std::string folder = std::to_string(id / 1000 * 1000);
            std::string lowerMd5 = md5;
            std::transform(lowerMd5.begin(), lowerMd5.end(), lowerMd5.begin(),
                           [](char c) { return static_cast<char>(std::tolower(c)); });
            const std::string extension(kExtensions[gen.Below(kExtensions.size())]);
            // Elements in braces are evaluated from left to right, which keeps the order of the
            // random draws fixed.
            const std::array<std::string, kColumns.size()> fields = {
                std::to_string(id),
                gen.Title(),
                std::string(kNames[gen.Below(kNames.size())]),
                gen.Chance(0.3) ? "Series " + std::to_string(gen.Below(100)) : "",
                gen.Chance(0.5) ? "Наука" : "Springer",
                gen.Chance(0.5) ? "Москва" : "Berlin",
                gen.Chance(0.1) ? "0" : std::to_string(1950 + gen.Below(70)),
                std::to_string(1 + gen.Below(5)),
                gen.Chance(0.1) ? "0" : std::to_string(50 + gen.Below(900)),
                gen.Chance(0.5) ? "Russian" : "English",
                std::to_string(gen.Below(300)),
                "978" + gen.Symbols("0123456789", 10),
                std::to_string(10000 + gen.Below(900000000)),
                extension,
                md5,
                gen.Symbols(kHex, 8),
                gen.Symbols(kHex, 32),
                "",
                gen.Symbols(kBase32, 32),
                tth,
                gen.Chance(0.02) ? "" : folder + "/" + lowerMd5,
                "0",
                "2012-05-08 10:22:31",
                "http://covers/" + lowerMd5 + ".jpg"};
            for (std::size_t c = 0; c < fields.size(); ++c) {
                if (c > 0) text += ',';
                text += Quoted(fields[c]);
            }
            text += "\r\n";
            bool inHashFiles = false;
            // A record without a TTH is never held and makes no draw here. The share is thus of
            // the TTHs, not of the records: at 0.5, about 0.97 * 0.5 = 48.5% of the records are
            // held.
            if (!tth.empty() && gen.Chance(shape.heldShare)) {
                inHashFiles = true;
                // Only the copy for the hash files may turn to lower case; the CSV field and the
                // kept record stay in upper case.
                std::string held = tth;
                if (gen.Chance(shape.lowerCaseShare))
                    std::transform(held.begin(), held.end(), held.begin(),
                                   [](char c) { return static_cast<char>(std::tolower(c)); });
                hashEntries.push_back({folder + "\\" + lowerMd5 + "." + extension, held});
            }
            if (shape.keepRecords)
                index.records.push_back({fields[1], extension, md5, tth, fields[20], inHashFiles});
        }
        WriteFile(path, text);
        index.csvPaths.push_back(path.string());
        index.csvBytes += text.size();
    }

    for (std::uint64_t i = 0; i < shape.otherHashEntries; ++i)
        hashEntries.push_back(
            {"Музыка\\track" + std::to_string(i) + ".mp3", gen.Symbols(kBase32, 39)});
    // Mixes held and foreign entries, which were appended in two runs, so that each hash file can
    // get both. The shuffle has an engine of its own and takes no draws from the generator.
    std::shuffle(hashEntries.begin(), hashEntries.end(), std::mt19937_64(shape.seed + 1));

    const std::size_t perHashFile = (hashEntries.size() + shape.hashFiles - 1) / shape.hashFiles;
    for (int h = 0; h < shape.hashFiles; ++h) {
        const auto path =
            std::filesystem::path(hashFolder) / ("HashIndex" + std::to_string(h) + ".xml");
        std::string text =
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
            "<HashStore Version=\"2\">\r\n\t<Files>\r\n";
        const std::size_t begin = h * perHashFile;
        // With few entries the last files may start past the end: 5 entries in 4 files give 2 per
        // file, and the fourth has begin 6 and end 5, so its loop does not run and its list stays
        // empty.
        const std::size_t end = std::min(hashEntries.size(), begin + perHashFile);
        for (std::size_t i = begin; i < end; ++i) {
            // The names go in unescaped, as none of them holds a character that XML reserves in an
            // attribute.
            text += "\t\t<File Name=\"D:\\Share\\Книги\\" + hashEntries[i].name +
                    "\" TimeStamp=\"1" + gen.Symbols("0123456789", 17) + "\" Root=\"" +
                    hashEntries[i].tth + "\"/>\r\n";
        }
        text += "\t</Files>\r\n</HashStore>\r\n";
        WriteFile(path, text);
        index.hashPaths.push_back(path.string());
        index.hashBytes += text.size();
    }
    return index;
}

}  // namespace vorlat::bench
