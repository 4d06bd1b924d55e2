// Measures the collection audit beside the least work its parts must do, wall-clock time on the
// same machine in the same run:
// - without MD5, over a tree of 200,000 sparse files in 200 layout folders and a catalogue of
//   1,000,000 records naming them, against `find ROOT -type f -printf '%s %p\n' | wc -l` plus
//   the catalogue load alone;
// - a second audit with MD5 (every file then comes from the cache) against the audit without;
// - with MD5 over 4 GB of real files in the page cache, against one `md5sum` over the same
//   files;
// - the peak resident memory the audit adds to that of the catalogue load, per record.
//
//   collection_audit_bench [--data DIR] [--records N] [--files N] [--md5-mb N] [--repeat R]
//
// The data is made once under DIR/audit and kept. Medians of R rounds; round 0 warms caches.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "CountingSinks.h"
#include "Median.h"
#include "MemoryFigures.h"
#include "collection/AuditCatalog.h"
#include "collection/CollectionAudit.h"
#include "platform/Md5.h"
#include "platform/Progress.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kHeader =
    "\"ID\",\"Title\",\"Author\",\"Year\",\"Identifier\",\"Pages\",\"Language\",\"Filesize\","
    "\"CRC32\",\"MD5\",\"eDonkey\",\"TTH\",\"Extension\",\"Filename\"\r\n";

std::string NameOf(std::uint64_t record) {
    vorlat::Md5 md5;
    md5.Update(&record, sizeof record);
    return vorlat::Md5Hex(md5.Finish());
}

void WriteRecord(std::ofstream& out, std::uint64_t id, const std::string& md5, std::uint64_t size,
                 const std::string& filename) {
    out << "\"" << id << "\",\"A book about things number " << id
        << "\",\"Some Author\",\"2001\",\"isbn\",\"300\",\"English\",\"" << size
        << "\",\"00000000\",\"" << md5 << "\",\"ed2k\",\"TTH" << md5 << "ABCDEFG\",\"pdf\",\""
        << filename << "\"\r\n";
}

// The catalogue of records, four files, and files for the first `files` of them: layout folders
// of 1000 records, small sparse files.
void MakeTree(const fs::path& folder, std::uint64_t records, std::uint64_t files) {
    const fs::path stamp = folder / "shape.txt";
    const std::string shape = std::to_string(records) + " " + std::to_string(files);
    if (fs::exists(stamp)) {
        std::ifstream in(stamp);
        std::string made;
        std::getline(in, made);
        if (made == shape) return;
    }
    fs::remove_all(folder);
    fs::create_directories(folder / "csv");
    std::ofstream out;
    for (std::uint64_t r = 0; r < records; ++r) {
        if (r % (records / 4 + 1) == 0) {
            out.close();
            out.open(folder / "csv" / ("libgen_" + std::to_string(r) + ".csv"), std::ios::binary);
            out << kHeader;
        }
        const std::string md5 = NameOf(r);
        const std::uint64_t size = 1 + r % 4096;
        const std::string filename = std::to_string(r / 1000 * 1000) + "/" + md5;
        WriteRecord(out, r + 1, md5, size, filename);
        if (r < files) {
            const fs::path file = folder / "root" / filename;
            if (r % 1000 == 0) fs::create_directories(file.parent_path());
            std::ofstream(file).close();
            fs::resize_file(file, size);
        }
    }
    out.close();
    std::ofstream(stamp) << shape << "\n";
}

// Files of real content, 64 MB each, and a catalogue naming them.
void MakeMd5Files(const fs::path& folder, std::uint64_t megabytes) {
    const fs::path stamp = folder / "shape.txt";
    if (fs::exists(stamp)) {
        std::ifstream in(stamp);
        std::uint64_t made = 0;
        in >> made;
        if (made == megabytes) return;
    }
    fs::remove_all(folder);
    fs::create_directories(folder / "csv");
    fs::create_directories(folder / "root" / "0");
    std::ofstream csv(folder / "csv" / "libgen_0.csv", std::ios::binary);
    csv << kHeader;
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block((64u << 20) / 8);
    for (std::uint64_t f = 0; f < megabytes / 64; ++f) {
        for (auto& word : block) word = random();
        const std::string name = NameOf(1000000000 + f);
        std::ofstream(folder / "root" / "0" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(block.data()),
                   static_cast<std::streamsize>(block.size() * 8));
        WriteRecord(csv, f + 1, name, block.size() * 8, "0/" + name);
    }
    std::ofstream(stamp) << megabytes << "\n";
}

// The process's peak resident memory, from /proc/self/status.
std::size_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kilobytes = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kilobytes;
            break;
        }
        status.ignore(1 << 10, '\n');
    }
    return kilobytes * 1024;
}

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data";
    std::uint64_t records = 1000000, files = 200000, md5Megabytes = 4096;
    int repeat = 3;
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--records", records);
    args.Read("--files", files);
    args.Read("--md5-mb", md5Megabytes);
    args.Read("--repeat", repeat);
    repeat = std::max(repeat, 1);
    const fs::path tree = fs::path(data) / "audit";
    const fs::path md5Tree = fs::path(data) / "audit-md5";
    MakeTree(tree, records, files);
    MakeMd5Files(md5Tree, md5Megabytes);

    vorlat::bench::CountingProgress progress;
    vorlat::SetProgressSink(&progress);
    vorlat::bench::CountingLog log;
    bool stop = false;

    const auto options = [&](const fs::path& folder, bool md5, bool cache) {
        vorlat::AuditOptions o;
        o.csvFolder = (folder / "csv").string();
        o.roots = {(folder / "root").string()};
        o.hashFolder = (folder / "hashes").string();
        o.checkMd5 = md5;
        if (cache) o.cacheFile = vorlat::FilePath((folder / "md5-cache.txt").string());
        return o;
    };
    const auto audit = [&](const vorlat::AuditOptions& o) {
        vorlat::AuditResult result;
        vorlat::RunCollectionAudit(o, result, {log, stop});
    };
    const auto load = [&] {
        vorlat::CatalogFileOptions o;
        o.csvFolder = (tree / "csv").string();
        vorlat::AuditCatalog catalog;
        vorlat::LoadAuditCatalog(o, catalog, log, stop);
    };

    // Memory: the peak the audit reaches beyond that of its catalogue load alone, each in a
    // fresh child process, so that neither inherits the other's heap.
    const auto peakGrowth = [&](const std::function<void()>& work) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) std::exit(1);
        const pid_t child = fork();
        if (child == 0) {
            const std::size_t before = vorlat::bench::ResidentBytes();
            work();
            const std::size_t grown = PeakResidentBytes() - before;
            if (write(pipeEnds[1], &grown, sizeof grown) != sizeof grown) _exit(1);
            _exit(0);
        }
        std::size_t grown = 0;
        if (read(pipeEnds[0], &grown, sizeof grown) != sizeof grown) std::exit(1);
        waitpid(child, nullptr, 0);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return grown;
    };
    const std::size_t catalogueBytes = peakGrowth(load);
    const std::size_t auditBytes = peakGrowth([&] { audit(options(tree, false, false)); });

    const std::string find =
        "find " + (tree / "root").string() + " -type f -printf '%s %p\\n' | wc -l > /dev/null";
    std::string md5sum = "md5sum";
    for (const auto& entry : fs::directory_iterator(md5Tree / "root" / "0"))
        md5sum += " " + entry.path().string();
    md5sum += " > /dev/null";
    fs::remove(tree / "md5-cache.txt");
    audit(options(tree, true, true));  // fills the cache the cached rounds read

    struct Item {
        const char* name;
        std::function<void()> work;
    };
    const std::vector<Item> items = {
        {"find | wc -l", [&] { Shell(find); }},
        {"catalogue load", load},
        {"audit without MD5", [&] { audit(options(tree, false, false)); }},
        {"audit with MD5, cached", [&] { audit(options(tree, true, true)); }},
        {"md5sum, 4 GB", [&] { Shell(md5sum); }},
        {"audit with MD5, 4 GB", [&] { audit(options(md5Tree, true, false)); }},
    };
    std::vector<std::vector<double>> times(items.size());
    for (int round = 0; round <= repeat; ++round)
        for (std::size_t i = 0; i < items.size(); ++i) {
            const double seconds = Seconds(items[i].work);
            if (round > 0) times[i].push_back(seconds);
        }
    const auto ratio = [&](const std::function<double(std::size_t)>& of) {
        std::vector<double> values;
        for (std::size_t r = 0; r < times[0].size(); ++r) values.push_back(of(r));
        return vorlat::bench::Median(values);
    };
    std::printf("%llu records, %llu files; %llu MB hashed; %d rounds, wall seconds (median)\n",
                static_cast<unsigned long long>(records), static_cast<unsigned long long>(files),
                static_cast<unsigned long long>(md5Megabytes), repeat);
    for (std::size_t i = 0; i < items.size(); ++i)
        std::printf("  %-28s %8.3f\n", items[i].name, vorlat::bench::Median(times[i]));
    std::printf("audit without MD5 / (find + load): %.2f (target 1.5)\n",
                ratio([&](std::size_t r) { return times[2][r] / (times[0][r] + times[1][r]); }));
    std::printf("audit with MD5 from the cache / without MD5: %.2f (target 1.2)\n",
                ratio([&](std::size_t r) { return times[3][r] / times[2][r]; }));
    std::printf("MD5 throughput, audit / md5sum: %.2f (target 1.6)\n",
                ratio([&](std::size_t r) { return times[4][r] / times[5][r]; }));
    std::printf(
        "peak memory: catalogue %.1f MB, audit %.1f MB, added %.1f bytes a record "
        "(target 48)\n",
        catalogueBytes / 1e6, auditBytes / 1e6,
        (static_cast<double>(auditBytes) - static_cast<double>(catalogueBytes)) /
            static_cast<double>(records));
    return 0;
}
