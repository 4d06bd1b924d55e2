/*
 * Turns a generated catalogue into one whose files partly exist on disk. WriteExampleLibrary reads
 * the catalogue, picks the records that get a file, gives a few of them a fault, spreads them over
 * layout folders, writes the files and then writes the catalogue back with matching sizes, MD5s
 * and Filenames. The parsed rows and the caller's records are two views of the same data, paired
 * by index, so a changed MD5 or Filename must go into both.
 */
#include "ExampleLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalog/CsvFieldSplitter.h"
#include "platform/AsciiText.h"
#include "platform/Files.h"
#include "platform/Md5.h"
#include "platform/TextLines.h"

namespace vorlat {

namespace fs = std::filesystem;
namespace {

// The catalogue writes MD5s in upper case.
std::string UpperMd5Hex(std::string_view bytes) {
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    return ascii::ToUpper(Md5Hex(md5.Finish()));
}

// WrongSize is missing from kFirstFaults because its record is chosen by another rule, and its
// file is written intact.
enum class Fault { None, Damaged, Unfinished, Unreadable, WrongSize };
// The faults of the library's first files, in order.
constexpr std::array<Fault, 3> kFirstFaults = {Fault::Damaged, Fault::Unfinished,
                                               Fault::Unreadable};

// The catalogue's records as fields, and the columns the library changes, found by name.
struct CatalogueFields {
    // Kept as the raw line, so it is written back unchanged while the records are quoted anew.
    std::string header;
    std::vector<std::vector<std::string>> records;
    std::size_t filesize = 0;
    std::size_t md5 = 0;
    std::size_t filename = 0;
};

// Copies the fields into strings of their own, since the splitter ends with this call.
std::vector<std::string> Fields(std::string_view line) {
    CsvFieldSplitter splitter;
    splitter.Split(line);
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < splitter.Count(); ++i) fields.emplace_back(splitter[i]);
    return fields;
}

// The match is exact. A missing column throws, so the library is never built on a guessed
// position.
std::size_t Column(const std::vector<std::string>& header, std::string_view name) {
    const auto found = std::find(header.begin(), header.end(), name);
    if (found == header.end()) throw std::runtime_error("no column " + std::string(name));
    return static_cast<std::size_t>(found - header.begin());
}

CatalogueFields ReadCatalogue(const fs::path& csvFile) {
    const std::string text = ReadFileBytes(FilePath::FromNative(csvFile));
    LineCursor cursor(text);
    std::string_view line;
    CatalogueFields catalogue;
    cursor.Next(line);
    catalogue.header = line;
    const std::vector<std::string> names = Fields(line);
    catalogue.filesize = Column(names, "Filesize");
    catalogue.md5 = Column(names, "MD5");
    catalogue.filename = Column(names, "Filename");
    while (cursor.Next(line)) catalogue.records.push_back(Fields(line));
    return catalogue;
}

// Every field quoted, as the library's index writes them.
void WriteCatalogue(const fs::path& csvFile, const CatalogueFields& catalogue) {
    std::string text = catalogue.header + "\r\n";
    for (const auto& fields : catalogue.records) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) text += ',';
            text += '"';
            // A quote within a field is doubled, so the field a"b is written as "a""b".
            for (const char c : fields[i])
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += "\r\n";
    }
    WriteFileBytes(FilePath::FromNative(csvFile), text);
}

void Write(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    // A file left unreadable by an earlier run can be replaced but not written over.
    std::error_code ignored;
    fs::remove(file, ignored);
    WriteFileBytes(FilePath::FromNative(file), bytes);
}

// Takes the read permission away; gives it back when the file can be read anyway (root, or a
// file system without such permissions), so the file is then intact.
void MakeUnreadable(const fs::path& file) {
    // Read before the permissions are cleared, so the same ones can be restored.
    const fs::perms readable = fs::status(file).permissions();
    std::error_code error;
    fs::permissions(file, fs::perms::none, error);
    if (error || std::ifstream(file, std::ios::binary).is_open())
        fs::permissions(file, readable, error);
}

void WriteFile(const fs::path& path, const std::string& content, Fault fault) {
    switch (fault) {
        case Fault::Damaged: {
            std::string damaged = content;
            // The content starts with the E of "Example", which becomes e: one byte differs and
            // the size stays. The catalogue's MD5 was taken from the undamaged text, so only an
            // MD5 check can tell.
            damaged[0] = ascii::Lower(damaged[0]);
            return Write(path, damaged);
        }
        case Fault::Unfinished: {
            const std::size_t done = content.size() / 2;
            // The zeros fill the file up to its full size: 41 bytes become 20 bytes of text and 21
            // zeros. The size therefore agrees with the catalogue, and the control file beside it
            // marks the download as unfinished.
            Write(path, content.substr(0, done) + std::string(content.size() - done, '\0'));
            fs::path control = path;
            control += ".aria2";
            return Write(control, "aria2 control file of the unfinished example download\n");
        }
        case Fault::Unreadable:
            Write(path, content);
            return MakeUnreadable(path);
        case Fault::None:
        case Fault::WrongSize:
            return Write(path, content);
    }
}

// Spreads the records over layout folders so that the collection map shows every colour: a
// folder whose files are all there, one with some, one with some and the faulty files, and
// folders with none, 25 records each.
std::vector<std::string> LayoutFolders(const std::vector<bench::GeneratedRecord>& records,
                                       const std::vector<std::size_t>& inLibrary,
                                       const std::vector<Fault>& faultOf) {
    constexpr std::size_t kPerFolder = 25;
    std::vector<std::string> folders(records.size());
    std::vector<bool> placed(records.size(), false);
    std::size_t allHeld = 0;
    // Library records come first: faulty ones go to 2000, the first 25 sound ones to 0 and the
    // other sound ones to 1000. With 74 library records, four of them faulty, 25 land in 0 and 45
    // in 1000. Nothing missing is ever placed in 0, so that folder stays complete.
    for (const std::size_t i : inLibrary) {
        if (faultOf[i] != Fault::None)
            folders[i] = "2000";
        else
            folders[i] = allHeld++ < kPerFolder ? "0" : "1000";
        placed[i] = true;
    }
    std::size_t partial = 0, grey = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A record without a Filename keeps an empty folder name, which the caller does not use.
        if (placed[i] || records[i].filename.empty()) continue;
        if (partial < 2 * kPerFolder)
            folders[i] = partial++ < kPerFolder ? "1000" : "2000";
        else
            folders[i] = std::to_string(3000 + grey++ / kPerFolder * 1000);
    }
    return folders;
}

}  // namespace

// Both checks that throw below come before the first file is written. Each non-empty Filename must
// contain a "/", since its leading folder is replaced.
void WriteExampleLibrary(const fs::path& library, const fs::path& csvFile,
                         std::vector<bench::GeneratedRecord>& records) {
    CatalogueFields catalogue = ReadCatalogue(csvFile);
    if (catalogue.records.size() != records.size())
        throw std::runtime_error("the catalogue and its records differ in number");

    const auto inDownloadList = [&](std::size_t i) {
        return !records[i].filename.empty() && !records[i].held;
    };
    std::vector<std::size_t> inLibrary;
    std::vector<std::size_t> missingToDownload;
    int withFilename = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].filename.empty()) continue;
        // The count advances only for records with a Filename. MakeExamples counts the same way to
        // choose share files outside the library, so the two must stay in step.
        if (InExampleLibrary(withFilename++))
            inLibrary.push_back(i);
        else if (inDownloadList(i))
            missingToDownload.push_back(i);
    }
    // Searching backwards finds the last library record that is in the download list.
    const auto wrongSize = std::find_if(inLibrary.rbegin(), inLibrary.rend(), inDownloadList);
    // Four library records are the least that can carry the three first faults and the wrong size,
    // and an empty missingToDownload would mean dividing by zero when the sizes are spread.
    if (wrongSize == inLibrary.rend() || inLibrary.size() < 4 || missingToDownload.empty())
        throw std::runtime_error("too few records for the example library");

    std::vector<Fault> faultOf(records.size(), Fault::None);
    std::size_t faults = 0;
    for (const std::size_t i : inLibrary) {
        if (i == *wrongSize)
            faultOf[i] = Fault::WrongSize;
        else if (faults < kFirstFaults.size())
            faultOf[i] = kFirstFaults[faults++];
    }
    // Needs the faults already assigned, as they decide which records go to 2000.
    const std::vector<std::string> folders = LayoutFolders(records, inLibrary, faultOf);

    std::uint64_t shrunk = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].filename.empty()) continue;
        // Only the folder changes here, for missing files too: "7000/abc" placed in 1000 becomes
        // "1000/abc".
        records[i].filename =
            folders[i] + records[i].filename.substr(records[i].filename.find('/'));
        catalogue.records[i][catalogue.filename] = records[i].filename;
    }
    for (const std::size_t i : inLibrary) {
        const Fault fault = faultOf[i];

        auto& fields = catalogue.records[i];
        bench::GeneratedRecord& record = records[i];
        const std::string content = "Example file of \"" + record.title + "\"\r\n";
        // Taken from the intact content, before WriteFile applies a fault.
        record.md5 = UpperMd5Hex(content);
        record.filename =
            record.filename.substr(0, record.filename.find('/') + 1) + ascii::ToLower(record.md5);
        fields[catalogue.md5] = record.md5;
        fields[catalogue.filename] = record.filename;
        // The wrong-size record keeps the catalogue's old Filesize but still gets the new MD5 and
        // Filename.
        if (fault != Fault::WrongSize) {
            if (inDownloadList(i))
                shrunk += std::stoull(fields[catalogue.filesize]) - content.size();
            fields[catalogue.filesize] = std::to_string(content.size());
        }
        WriteFile(library / PathFromUtf8(record.filename), content, fault);
    }
    for (std::size_t n = 0; n < missingToDownload.size(); ++n) {
        std::string& size = catalogue.records[missingToDownload[n]][catalogue.filesize];
        // The remainder goes out one byte at a time to the first records, so nothing is lost: 10
        // bytes over 4 records are shared as 3, 3, 2 and 2.
        const std::uint64_t share =
            shrunk / missingToDownload.size() + (n < shrunk % missingToDownload.size() ? 1 : 0);
        size = std::to_string(std::stoull(size) + share);
    }
    // Written only now, when the files' values and the spread sizes are all in the rows.
    WriteCatalogue(csvFile, catalogue);

    // The first library record always has a fault, either Damaged or WrongSize, so this folder is
    // 2000.
    const std::string layoutFolder = records[inLibrary.front()].filename.substr(
        0, records[inLibrary.front()].filename.find('/'));
    const std::string stray = "A file that no catalogue record names\r\n";
    // Named by its own MD5 like the library's real files, so only the lack of a record sets it
    // apart.
    Write(library / layoutFolder / ascii::ToLower(UpperMd5Hex(stray)), stray);
    Write(library / "incoming" / "notes.txt", "Notes kept beside the library's folders\r\n");
}

}  // namespace vorlat
