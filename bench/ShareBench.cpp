// Measures the share index load on a 500,000-entry HashIndex.xml against `wc -l` over the same
// file (CPU time), and linking 100,000 result rows to the share, per row (each row costs the
// existence tests of its root folder and of the shared copies with its TTH), and the load of one
// hostile line whose name holds N "&" and no ";".
//
//   share_bench [--data DIR] [--entries N] [--rows N] [--ampersands N] [--repeat R]
//               [--profile-load N]
//
// --profile-load N only loads the index already written in DIR, N times, for perf.

#include <algorithm>
#include <chrono>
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
#include "platform/Progress.h"
#include "search/ResultRows.h"
#include "share/ShareIndex.h"
#include "share/ShareLinking.h"
#include "share/ShareLists.h"

namespace {

using vorlat::bench::Median;
using vorlat::bench::ProcessCpuSeconds;
using vorlat::bench::QuietProgress;

struct NoCatalogue final : vorlat::RecordTexts {
    std::string_view RecordText(std::uint32_t, vorlat::ResultColumn) const override { return {}; }
};

std::string Tth(std::mt19937_64& random) {
    static constexpr char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    std::string tth;
    for (int i = 0; i < 39; ++i) tth += kBase32[random() % 32];
    return tth;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data-share";
    std::uint64_t entries = 500000, rowCount = 100000, ampersands = 1600000;
    int repeat = 5, profileLoads = 0;
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--entries", entries);
    args.Read("--rows", rowCount);
    args.Read("--ampersands", ampersands);
    args.Read("--repeat", repeat);
    args.Read("--profile-load", profileLoads);
    if (profileLoads > 0) {
        QuietProgress progress;
        vorlat::SetProgressSink(&progress);
        for (int i = 0; i < profileLoads; ++i) {
            vorlat::ShareLists share;
            const double before = ProcessCpuSeconds();
            vorlat::LoadShareIndex({data + "/HashIndex.xml", ""}, share);
            std::printf("load %.3f s CPU, %zu entries\n", ProcessCpuSeconds() - before,
                        share.Count());
        }
        vorlat::SetProgressSink(nullptr);
        return 0;
    }
    // The index in the DC++ layout: a File line per shared file, among tree and folder lines.
    // One shared file in fifty exists on disk.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data + "/share");
    std::mt19937_64 random(5);
    std::vector<std::string> tths;
    const std::string index = data + "/HashIndex.xml";
    {
        std::ofstream out(index, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n<HashStore>\r\n";
        for (std::size_t i = 0; i < entries; ++i) {
            tths.push_back(Tth(random));
            const std::string name = std::filesystem::absolute(data).string() + "/share/" +
                                     std::to_string(i) + " Основы теории графов &amp; задачи.pdf";
            if (i % 50 == 0)
                std::ofstream(data + "/share/" + std::to_string(i) +
                              " Основы теории графов & задачи.pdf");
            out << "\t<File Name=\"" << name << "\" TimeStamp=\"13" << i << "\" Root=\""
                << tths.back() << "\"/>\r\n";
            out << "\t<Hash Type=\"TTH\" Index=\"AAAA\" BlockSize=\"1048576\" Size=\"" << i
                << "\" Root=\"" << tths.back() << "\"/>\r\n";
        }
        out << "</HashStore>\r\n";
    }
    QuietProgress progress;
    vorlat::SetProgressSink(&progress);

    std::vector<double> load, wc, ratios;
    for (int round = 0; round <= repeat; ++round) {
        const double wcCpu = vorlat::bench::RunForCpuSeconds({"wc", "-l", index});
        vorlat::ShareLists share;
        const double before = ProcessCpuSeconds();
        vorlat::LoadShareIndex({index, ""}, share);
        const double cpu = ProcessCpuSeconds() - before;
        if (round == 0) continue;
        load.push_back(cpu);
        wc.push_back(wcCpu);
        ratios.push_back(cpu / wcCpu);
    }
    std::printf("index: %zu entries, %.1f MB\n", entries, std::filesystem::file_size(index) / 1e6);
    std::printf("LoadShareIndex %.3f s CPU, wc -l %.3f s: ratio median %.2f (target 4)\n",
                Median(load), Median(wc), Median(ratios));

    // Rows: a hit's TTH found in the share for every row; one root folder to test first.
    vorlat::ShareLists share;
    vorlat::LoadShareIndex({index, ""}, share);
    NoCatalogue none;
    std::vector<double> perRow;
    for (int round = 0; round < repeat; ++round) {
        vorlat::ResultRows rows(none);
        for (std::size_t i = 0; i < rowCount; ++i)
            rows.AddTexts(
                {"Title", "123000/" + std::to_string(i), "MD5", tths[i * 5 % entries], "1"});
        const auto start = std::chrono::steady_clock::now();
        vorlat::LinkToShare(share, {data + "/root"}, rows);
        perRow.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
            static_cast<double>(rowCount));
    }
    std::printf("LinkToShare on %zu rows: %.2f us a row (wall, median)\n", rowCount,
                Median(perRow) * 1e6);

    // One File line whose name is "&" after "&", with no ";" to end a reference.
    const std::string hostile = data + "/Hostile.xml";
    std::ofstream(hostile, std::ios::binary) << "<File Name=\"/" << std::string(ampersands, '&')
                                             << ".pdf\" Root=\"" << tths[0] << "\"/>\r\n";
    vorlat::ShareLists hostileShare;
    const double hostileBefore = ProcessCpuSeconds();
    vorlat::LoadShareIndex({hostile, ""}, hostileShare);
    const double hostileCpu = ProcessCpuSeconds() - hostileBefore;
    std::printf("a name of %zu \"&\" without \";\": LoadShareIndex %.3f s CPU (target 1)\n",
                ampersands, hostileCpu);
    vorlat::SetProgressSink(nullptr);
    return Median(ratios) <= 4 && hostileCpu <= 1 ? 0 : 2;
}
