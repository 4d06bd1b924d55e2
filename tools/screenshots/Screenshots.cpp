// Renders the main window on the example data and saves the README's screenshots: the first
// tab after a run, the search tab with results, the collection tab after an audit, and the
// status bar as a long import shows it.
//   vorlat_screenshots EXAMPLES_FOLDER OUTPUT_FOLDER   (run with QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "Control.h"
#include "MakeExamples.h"
#include "app/QtDialogs.h"
#include "app/TFormVorlat.h"
#include "platform/Progress.h"

namespace {

using vorlat::test::Control;

bool Save(QWidget& window, const QString& file) {
    QApplication::processEvents();
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(file));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s EXAMPLES_FOLDER OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path examples = QDir(argv[1]).absolutePath().toStdU16String();
    const QDir output(argv[2]);
    vorlat::MakeExamples(examples);
    QTemporaryDir exeFolder;  // settings of its own, so the user's are left alone
    vorlat::WriteExampleSettings(exeFolder.path().toStdU16String(), examples);

    vorlat::QtDialogs dialogs;
    vorlat::TFormVorlat form(dialogs, exeFolder.path());
    vorlat::TFormVorlat* window = &form;
    window->show();

    Control<QTabWidget>(window, "PageControlAll")
        ->setCurrentWidget(Control<QWidget>(window, "TabSheet1"));
    Control<QPushButton>(window, "ButtonStart")->click();
    bool ok = Save(*window, output.filePath("first-tab.png"));

    Control<QTabWidget>(window, "PageControlAll")
        ->setCurrentWidget(Control<QWidget>(window, "TabSheet3"));
    Control<QTabWidget>(window, "PageControlBibl")
        ->setCurrentWidget(Control<QWidget>(window, "TabSheet4"));
    Control<QLineEdit>(window, "EditPoisk")->setText("algebra");
    Control<QPushButton>(window, "ButtonLG")->click();
    ok = Save(*window, output.filePath("search-tab.png")) && ok;

    Control<QTabWidget>(window, "PageControlBibl")
        ->setCurrentWidget(Control<QWidget>(window, "TabSheet12"));
    Control<QPushButton>(window, "ButtonAudit")->click();
    ok = Save(*window, output.filePath("collection-tab.png")) && ok;

    // The example dump imports in a blink: the figures of a 2 GB dump, at the rate of the
    // program reading 40 MB a second, go through the window's own progress calls.
    constexpr std::uint64_t kMB = 1 << 20, kTotal = 2047 * kMB;
    vorlat::ShowFraction(0, kTotal);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    vorlat::ShowProgress(" Import... 84 MB / 2047 MB");
    vorlat::ShowFraction(84 * kMB, kTotal);
    window->FlushOutput();
    ok = Save(*Control<QStatusBar>(window, "StatusBar"), output.filePath("progress-bar.png")) && ok;
    vorlat::EndFraction();
    return ok ? 0 : 1;
}
