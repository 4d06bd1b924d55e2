// Peak memory of the download list on hostile files: a hash file that is one 50 MB line of TTH
// letters, and a 50 MB catalogue whose lines end in CR alone, both read in memory bounded by a
// small multiple of the 256 KiB block whatever the line length; one TTH shared by 100,000
// records and found 4,000 times, whose finds are kept per TTH, not per record and find; and a
// 50 MB header line of 25 million fields, read a field at a time.
//
//   bounded_memory_bench [--data DIR] [--megabytes N]
//
// Prints the growth of the peak resident set of each run; exits 2 when one of the first two
// exceeds 32 MiB, the shared TTH 64 MiB, or the header three times its size and 32 MiB.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSetup.h"
#include "QuietSinks.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/LogSink.h"

namespace {

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the download list on the folder and returns how much the peak grew, in MiB.
double PeakGrowth(const std::string& folder, bool& ok) {
    vorlat::DownloadListOptions options;
    options.csvFolder = folder + "/csv";
    options.tthFolder = folder + "/tth";
    options.url = "u=";
    options.outputPath = folder + "/list.txt";
    vorlat::bench::QuietLog log;
    bool stop = false;
    const long before = PeakKilobytes();
    vorlat::BuildDownloadList(options, {log, stop});
    ok = std::filesystem::file_size(options.outputPath) > 0;
    return (PeakKilobytes() - before) / 1024.0;
}

// PeakGrowth in a child process: the files written before would otherwise have raised the
// peak already, hiding what a run adds.
double PeakGrowthInChild(const std::string& folder, bool& ok) {
    int channel[2];
    if (pipe(channel) != 0) return PeakGrowth(folder, ok);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        bool childOk = false;
        const double growth = PeakGrowth(folder, childOk);
        const double answer[2] = {growth, childOk ? 1.0 : 0.0};
        const bool written = write(channel[1], answer, sizeof answer) == sizeof answer;
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    double answer[2] = {1e9, 0};
    const bool read = child > 0 && ::read(channel[0], answer, sizeof answer) == sizeof answer;
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    ok = read && answer[1] != 0;
    return answer[0];
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data-memory";
    std::uint64_t megabytes = 50;
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--megabytes", megabytes);
    const std::size_t size = megabytes << 20;
    const std::string header =
        "\"Title\",\"Author\",\"Year\",\"Identifier\",\"Pages\",\"Filesize\",\"CRC32\",\"MD5\","
        "\"eDonkey\",\"TTH\",\"Extension\",\"Filename\"";
    // Records past the first thirty have no Filename and are left out, so that the peak shows
    // the reading and not the records kept.
    const auto record = [](int i, std::size_t tthLength) {
        return "\"T\",\"A\",\"1\",\"i\",\"1\",\"1\",\"c\",\"M" + std::to_string(i) + "\",\"e\",\"" +
               std::string(tthLength, static_cast<char>('B' + i % 20)) + "\",\"pdf\",\"" +
               (i < 30 ? "f" : "") + "\"";
    };

    // TTHs of three lengths, and a hash file of one line of letters that occur in all of them.
    std::filesystem::remove_all(data);
    std::string csv = header + "\r\n";
    for (int i = 0; i < 30; ++i) csv += record(i, 37 + i % 3) + "\r\n";
    Write(data + "/tth-line/csv/index.csv", csv);
    Write(data + "/tth-line/tth/h.xml", std::string(size, 'B'));

    // A catalogue of the same size whose lines all end in CR.
    std::string crOnly = header + "\r";
    for (int i = 0; crOnly.size() < size; ++i) crOnly += record(i, 39) + "\r";
    Write(data + "/cr-only/csv/index.csv", crOnly);
    std::filesystem::create_directories(data + "/cr-only/tth");

    // One TTH shared by 100,000 records and found 4,000 times; one record of another TTH is
    // listed.
    const std::string sharedTth(39, 'S');
    std::string shared = header + "\r\n" + record(0, 39) + "\r\n";
    for (int i = 1; i <= 100000; ++i)
        shared += "\"T\",\"A\",\"1\",\"i\",\"1\",\"1\",\"c\",\"M" + std::to_string(i) +
                  "\",\"e\",\"" + sharedTth + "\",\"pdf\",\"f\"\r\n";
    Write(data + "/shared-tth/csv/index.csv", shared);
    std::string finds;
    for (int i = 0; i < 4000; ++i) finds += "<File Root=\"" + sharedTth + "\"/>\r\n";
    Write(data + "/shared-tth/tth/h.xml", finds);

    // A header of junk fields with the twelve names last, and a small catalogue beside it.
    std::string hugeHeader;
    hugeHeader.reserve(size + header.size() + 2);
    while (hugeHeader.size() < size) hugeHeader += "x,";
    Write(data + "/huge-header/csv/a.csv", hugeHeader + header + "\r\n");
    hugeHeader = {};
    Write(data + "/huge-header/csv/b.csv", header + "\r\n" + record(0, 39) + "\r\n");
    std::filesystem::create_directories(data + "/huge-header/tth");

    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const double line = PeakGrowthInChild(data + "/tth-line", ok1);
    const double cr = PeakGrowthInChild(data + "/cr-only", ok2);
    const double tth = PeakGrowthInChild(data + "/shared-tth", ok3);
    const double fields = PeakGrowthInChild(data + "/huge-header", ok4);
    std::printf("hash file of one %zu MiB line of TTH letters: peak grew by %.1f MiB\n", megabytes,
                line);
    std::printf("%zu MiB catalogue with CR line ends: peak grew by %.1f MiB\n", megabytes, cr);
    std::printf("one TTH of 100000 records found 4000 times: peak grew by %.1f MiB\n", tth);
    std::printf("header of %zu MiB in two-byte fields: peak grew by %.1f MiB\n", megabytes, fields);
    const bool bounded =
        line <= 32 && cr <= 32 && tth <= 64 && fields <= 3.0 * static_cast<double>(megabytes) + 32;
    return ok1 && ok2 && ok3 && ok4 && bounded ? 0 : 2;
}
