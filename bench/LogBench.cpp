// Measures the first tab through the window (offscreen) beside the core's BuildDownloadList on
// the same generated index, and the memory the log view holds for its lines.
//
//   log_bench [--data DIR] [--records N] [--repeat R]
//
// Times are wall-clock: the window's cost is painting and pumping on the GUI thread, which CPU
// time of this process measures no better. Rounds alternate core and window runs.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "Control.h"
#include "CountingSinks.h"
#include "IndexGenerator.h"
#include "Median.h"
#include "QuietSinks.h"
#include "app/LogView.h"
#include "app/QtDialogs.h"
#include "app/QtText.h"
#include "app/TFormVorlat.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/LogSink.h"
#include "platform/Progress.h"

namespace {

using vorlat::bench::CountingLog;
using vorlat::bench::Median;
using vorlat::bench::QuietProgress;
using vorlat::test::Control;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    // With "offscreen" the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::string data = "bench-data-log";
    vorlat::bench::IndexShape shape;
    shape.records = 1000000;
    shape.csvFiles = 4;
    shape.hashFiles = 2;
    shape.heldShare = 0.3;  // 700,000 files to fetch, so 700,000 log lines
    int repeat = 3;
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--records", shape.records);
    args.Read("--repeat", repeat);
    vorlat::bench::EnsureIndex(data, shape);

    // The core gets these options directly, and the window gets the same values through its edit
    // fields below, so that both sides of the ratio do the same job.
    vorlat::DownloadListOptions options;
    options.csvFolder = data + "/csv";
    options.tthFolder = data + "/tth";
    options.url = "http://libgen.example/get?md5=";
    options.outputPath = data + "/list.txt";

    const std::filesystem::path exeFolder = std::filesystem::path(data) / "exe";
    std::filesystem::create_directories(exeFolder);
    vorlat::QtDialogs dialogs;
    vorlat::TFormVorlat window(dialogs, QString::fromStdString(exeFolder.string()));
    window.resize(741, 593);
    window.show();
    Control<QLineEdit>(&window, "EditDirCSV")->setText(vorlat::ToQt(options.csvFolder));
    Control<QLineEdit>(&window, "EditDirTTH")->setText(vorlat::ToQt(options.tthFolder));
    Control<QLineEdit>(&window, "EditURL")->setText(vorlat::ToQt(options.url));
    Control<QLineEdit>(&window, "EditNameFileZadan")->setText(vorlat::ToQt(options.outputPath));
    Control<QLineEdit>(&window, "EditExt")->setText("");
    Control<QCheckBox>(&window, "CkBoxFilename")->setChecked(true);
    Control<QCheckBox>(&window, "CBoxUtf8ToAnsi")->setChecked(true);
    QPushButton* startButton = Control<QPushButton>(&window, "ButtonStart");
    const vorlat::LogView* memo = Control<vorlat::LogView>(&window, "MemoLog");

    // Round 0 is measured but not kept, so each list ends up with repeat samples.
    std::vector<double> core, gui;
    std::size_t lines = 0;
    for (int round = 0; round <= repeat; ++round) {
        QuietProgress progress;
        // The window's sink is set aside so that the core run reports to the quiet one and pays
        // nothing for the window's progress display. It has to be back before the click, and
        // before progress goes out of scope at the end of the round, or the global pointer would
        // dangle.
        vorlat::ProgressSink* windowSink = vorlat::CurrentProgressSink();
        vorlat::SetProgressSink(&progress);
        CountingLog log;
        bool stop = false;
        auto start = Clock::now();
        vorlat::BuildDownloadList(options, {log, stop});
        const double coreSeconds = Seconds(start);
        // Overwritten each round; the last core run's count is printed beside the number of lines
        // in the view.
        lines = log.lines;
        vorlat::SetProgressSink(windowSink);

        start = Clock::now();
        // click() calls directly connected slots before it returns, so the clock takes in the work
        // done in the button's handler, painting and pumping included.
        startButton->click();
        const double guiSeconds = Seconds(start);
        if (round == 0) continue;  // warms the caches
        core.push_back(coreSeconds);
        gui.push_back(guiSeconds);
        std::printf("round %d: core %.2f s, window %.2f s, ratio %.2f\n", round, coreSeconds,
                    guiSeconds, guiSeconds / coreSeconds);
    }

    // Adds up the bare text of the lines in the view after the last click. It is the divisor for
    // HeldBytes: for 100 MB of text the view may hold 200 MB and still meet the target of 2.
    std::size_t lineBytes = 0;
    for (std::size_t i = 0; i < memo->LineCount(); ++i) lineBytes += memo->Line(i).size();
    // This is the ratio of the two medians, not the median of the ratios printed per round. Core
    // times 2, 4, 5 and window times 5, 4, 6 give 5 / 4 = 1.25, although the middle round ratio is
    // 1.2.
    const double ratio = Median(gui) / Median(core);
    const double memory = static_cast<double>(memo->HeldBytes()) / static_cast<double>(lineBytes);
    std::printf("\n%zu log lines (%zu in the view), %.1f MB of line text\n", lines,
                memo->LineCount(), lineBytes / 1e6);
    std::printf("BuildDownloadList, core (median)      %.2f s\n", Median(core));
    std::printf("ButtonStart, window (median)          %.2f s   ratio %.2f (target <= 1.5)\n",
                Median(gui), ratio);
    std::printf("log view memory / line bytes          %.2f (target <= 2)\n", memory);
    // Both targets must hold for exit code 0; a miss on either gives 2, so a script can tell.
    return ratio <= 1.5 && memory <= 2.0 ? 0 : 2;
}
