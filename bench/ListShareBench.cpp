// Measures the load of a DC client's share from its own files, 500,000 entries each: a file list
// (files.xml.bz2) against `bzip2 -dc FILE | wc -l` over the same file (CPU time, the same
// rounds), and AirDC++'s LevelDB FileIndex, with the counting pass it makes first on its own.
//
//   list_share_bench [--data DIR] [--entries N] [--repeat R]
//
// The data is written into DIR unless DIR/shape.txt says it is there already.

#include <bzlib.h>
#include <leveldb/db.h>
#include <leveldb/options.h>
#include <leveldb/write_batch.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "ChildProcess.h"
#include "Median.h"
#include "QuietSinks.h"
#include "TigerRoots.h"
#include "platform/FilePath.h"
#include "platform/Progress.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"
#include "share/sources/ShareSourceReaders.h"
#include "share/sources/TthBase32.h"

namespace {

using vorlat::bench::Median;
using vorlat::bench::ProcessCpuSeconds;
using vorlat::bench::RandomTigerRoot;

// Entry i goes into folder i / 500, so entry 1,234 lands in folder 2. At the default 500,000
// entries that makes 1,000 folders, grouped by the hundred under 10 top-level ones.
constexpr std::size_t kFilesPerFolder = 500;

// Packs a file with libbz2 at level 9, as the clients write their lists.
void Bzip2File(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    FILE* out = std::fopen(to.c_str(), "wb");
    int error = BZ_OK;
    BZFILE* packed = BZ2_bzWriteOpen(&error, out, 9, 0, 0);
    std::vector<char> buffer(1 << 20);
    // The last read normally comes up short and sets the fail bit, so the stream alone would end
    // the loop before the tail was packed; gcount() > 0 lets that part through. A file of 2.5 MiB
    // takes two full reads and one of 524,288 bytes, and the read after that gets nothing and ends
    // the loop.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        BZ2_bzWrite(&error, packed, buffer.data(), static_cast<int>(in.gcount()));
    }
    // Closing flushes the blocks libbz2 still holds and writes the end of the stream into out, so
    // it has to come before fclose. The 0 after the handle means "finish the stream" and not
    // "abandon it".
    BZ2_bzWriteClose(&error, packed, 0, nullptr, nullptr);
    std::fclose(out);
}

// The share of a library: folders of a few hundred books under two top-level folders, with
// Cyrillic names holding an "&"; in the file list and in AirDC++'s store.
void WriteData(const std::string& data, std::uint64_t entries) {
    // Everything in the folder goes, shape.txt included, so a run broken off halfway leaves no
    // marker and the next one writes the data again.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data + "/FileIndex");
    // The fixed seed starts the generator in the same state on every run.
    std::mt19937_64 random(7);
    std::string tth;
    const std::string xml = data + "/files.xml";
    std::ofstream list(xml, std::ios::binary);
    list << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
            "<FileListing Version=\"1\" CID=\"BENCH\" Base=\"/\" Generator=\"bench\">\r\n";
    leveldb::Options options;
    options.create_if_missing = true;
    options.compression = leveldb::kSnappyCompression;
    leveldb::DB* db = nullptr;
    if (!leveldb::DB::Open(options, data + "/FileIndex", &db).ok()) std::exit(1);
    leveldb::WriteBatch batch;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t folder = i / kFilesPerFolder;
        if (i % kFilesPerFolder == 0) {
            if (i > 0) list << "\t\t</Directory>\r\n";
            // The inner folder is closed above before its parent is closed here, to keep the XML
            // nested properly. At i = 50,000 the folder number is 100: both open levels are
            // closed, then top-level folder 1 and folder 100 are opened.
            if (folder % 100 == 0) {
                if (i > 0) list << "\t</Directory>\r\n";
                list << "\t<Directory Name=\"Библиотека " << folder / 100 << "\">\r\n";
            }
            list << "\t\t<Directory Name=\"" << folder << " Математика\">\r\n";
        }
        const std::string raw = RandomTigerRoot(random);
        vorlat::TthBase32(raw, tth);
        const std::string name = std::to_string(i) + " Основы теории графов & задачи.pdf";
        // Only the XML attribute needs the "&" escaped. The store's key below is built from the
        // plain name.
        std::string escaped = name;
        escaped.replace(escaped.find('&'), 1, "&amp;");
        list << "\t\t\t<File Name=\"" << escaped << "\" Size=\"" << 100000 + i << "\" TTH=\"" << tth
             << "\" TS=\"1600000000\"/>\r\n";
        // The value is one byte 1, eight zero bytes, the raw root and eight zero bytes. The store
        // takes the root in binary, while the list above takes the Base32 text of the same root.
        std::string value(1, '\1');
        value.append(8, '\0');
        value += raw;
        value.append(8, '\0');
        batch.Put("d:\\библиотека " + std::to_string(folder / 100) + "\\" + std::to_string(folder) +
                      " математика\\" + name,
                  value);
        // Writing every 10,000 records bounds the memory the batch takes. Write leaves the batch
        // as it was, so without Clear the next write would send the earlier records again.
        if (i % 10000 == 9999) {
            db->Write({}, &batch);
            batch.Clear();
        }
    }
    // Takes the records after the last full 10,000: with 25,000 entries, the final 5,000. With a
    // multiple of 10,000 the batch is empty here.
    db->Write({}, &batch);
    // Null at both ends means the whole key range. Compacting now keeps that work out of the store
    // loads timed later.
    db->CompactRange(nullptr, nullptr);
    // LevelDB locks an open database, so this handle must be gone before the benchmark opens the
    // store for reading.
    delete db;
    list << "\t\t</Directory>\r\n\t</Directory>\r\n</FileListing>\r\n";
    // Bzip2File opens the list by its path, so the buffered end must be on disk first, or the
    // packed copy would be cut short.
    list.close();
    Bzip2File(xml, data + "/files.xml.bz2");
    // Written last, as the sign that both forms of the share are complete. The text must match the
    // string main builds, byte for byte, or the data is rewritten on each run.
    std::ofstream(data + "/shape.txt") << "entries " << entries << "\n";
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so main reads it
// before the store loads, which could raise it.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data-lists";
    std::uint64_t entries = 500000;
    int repeat = 5;
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--entries", entries);
    args.Read("--repeat", repeat);
    std::ostringstream shape;
    shape << "entries " << entries << "\n";
    std::ifstream shapeFile(data + "/shape.txt");
    // A missing shape.txt reads as an empty string and so differs too. Another --entries value
    // replaces the whole data folder.
    if (std::string(std::istreambuf_iterator<char>(shapeFile), {}) != shape.str()) {
        WriteData(data, entries);
    }
    const std::string packed = data + "/files.xml.bz2";
    const std::string store = data + "/FileIndex";
    vorlat::bench::QuietProgress progress;
    vorlat::SetProgressSink(&progress);

    std::vector<double> load, baseline, ratios;
    std::size_t loaded = 0;
    // Runs repeat + 1 rounds; round 0 fills the file cache and is thrown away, so --repeat 5 gives
    // five samples.
    for (int round = 0; round <= repeat; ++round) {
        // The path is passed to sh as $0 and quoted there, so spaces in the folder name do not
        // split it.
        const double unpack =
            vorlat::bench::RunForCpuSeconds({"sh", "-c", "bzip2 -dc \"$0\" | wc -l", packed});
        // A new ShareLists each round makes every load start from empty lists; building it stays
        // outside the timed part.
        vorlat::ShareLists share;
        const double before = ProcessCpuSeconds();
        vorlat::LoadShareIndex({packed, ""}, share);
        const double cpu = ProcessCpuSeconds() - before;
        loaded = share.Count();
        if (round == 0) continue;
        load.push_back(cpu);
        baseline.push_back(unpack);
        ratios.push_back(cpu / unpack);
    }
    std::printf("file list: %zu entries, %.1f MB packed, %.1f MB unpacked\n", loaded,
                std::filesystem::file_size(packed) / 1e6,
                std::filesystem::file_size(data + "/files.xml") / 1e6);
    std::printf(
        "LoadShareIndex %.3f s CPU, bzip2 -dc | wc -l %.3f s: ratio median %.2f (target 2)\n",
        Median(load), Median(baseline), Median(ratios));
    std::printf("peak memory after the file list loads: %.0f MB\n", PeakMegabytes());

    std::vector<double> storeCpu, storeWall, countCpu;
    for (int round = 0; round <= repeat; ++round) {
        const double countBefore = ProcessCpuSeconds();
        // Counts on an index opened just for this, so the figure includes opening the store. From
        // here on, loaded holds store records and no longer entries of the file list.
        loaded = vorlat::OpenAirDcFileIndex(vorlat::FilePath(store))->CountSteps();
        const double count = ProcessCpuSeconds() - countBefore;
        vorlat::ShareLists share;
        const auto start = std::chrono::steady_clock::now();
        const double before = ProcessCpuSeconds();
        vorlat::LoadShareIndex({store, ""}, share);
        const double cpu = ProcessCpuSeconds() - before;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (round == 0) continue;
        storeCpu.push_back(cpu);
        storeWall.push_back(wall);
        countCpu.push_back(count);
    }
    std::uint64_t storeBytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(store)) {
        storeBytes += file.file_size();
    }
    std::printf("AirDC++ FileIndex: %zu records, %.1f MB\n", loaded, storeBytes / 1e6);
    // The counting time comes from the separate pass above, not from a timer inside the load, so
    // it is an estimate of that share.
    std::printf("LoadShareIndex %.3f s CPU (%.3f s wall), of which counting %.3f s CPU\n",
                Median(storeCpu), Median(storeWall), Median(countCpu));
    vorlat::SetProgressSink(nullptr);
    // Only the file list decides the exit code: 0 when the median ratio is at most 2, otherwise 2.
    // The store's figures are just printed.
    return Median(ratios) <= 2 ? 0 : 2;
}
