// vorlat-cli as shell programs behave: exit statuses, Ctrl+C, --quiet and --progress, and a
// program that needs no Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "CliExamples.h"

using namespace vorlat;
using namespace vorlat::test;

#ifndef _WIN32
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> Cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), VORLAT_CLI);
    return arguments;
}

TEST(CliShell, ExitStatusSaysDoneFailedOrBadArguments) {
    CliExamples examples;
    const std::string csv = examples.Utf8("examples/catalogue");
    const std::string hashes = examples.Utf8("examples/hashes");
    const std::string list = examples.Utf8("list.txt");
    examples.Add("bad/OpsVorlat.txt",
                 "EditDirCSV.Text=x\r\nRadioGroupNFInMagnet.ItemIndex=two\r\n");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string said;  // a part of standard output (0) or standard error (others)
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: vorlat-cli [OPTIONS] SUBCOMMAND"},
        {{"proxies", "test", "--help"}, 0, "Usage: vorlat-cli proxies test [OPTIONS]"},
        {{"download-list", "--catalogue", csv, "--hashes", hashes, "--out", list}, 0, ""},
        {{}, 2, "Usage: vorlat-cli [OPTIONS] SUBCOMMAND"},
        {{"proxies"}, 2, "Usage: vorlat-cli proxies [OPTIONS] SUBCOMMAND"},
        {{"download-list", "--catalogue", csv, "--hashes", hashes, "--out", list, "--frob"},
         2,
         "Usage: vorlat-cli download-list [OPTIONS]"},
        {{"download-list", "--hashes", hashes, "--out", list},
         2,
         "--catalogue is required (or a --settings file that names it)"},
        {{"download-list", "--catalogue", csv, "--hashes", hashes, "--out", list, "--utf8-to-ansi",
          "yes"},
         2,
         "--utf8-to-ansi"},
        {{"search", "x", "--catalogue", csv, "--only-with-files", "--only-without-files"},
         2,
         "Usage: vorlat-cli search [OPTIONS] EXPR"},
        {{"import-dump", examples.Utf8("missing.sql"), "--to", csv},
         1,
         "Cannot open file \"" + examples.Utf8("missing.sql") + "\"."},
        {{"download-list", "--settings", examples.Utf8("none/OpsVorlat.txt")},
         1,
         "Cannot open file \"" + examples.Utf8("none/OpsVorlat.txt") + "\"."},
        {{"search", "x", "--settings", examples.Utf8("bad/OpsVorlat.txt")}, 1, "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        const ProgramRun run = RunProgram(Cli(c.arguments));
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.said), std::string::npos)
            << run.out << run.err;
    }
}

TEST(CliShell, QuietDropsTheLogAndProgressAddsLinesWithoutATerminal) {
    CliExamples examples;
    const std::vector<std::string> search = {"search", "algebra", "--catalogue",
                                             examples.Utf8("examples/catalogue")};
    const ProgramRun plain = RunProgram(Cli(search));
    std::vector<std::string> quiet = search;
    quiet.push_back("--quiet");
    std::vector<std::string> progress = search;
    progress.insert(progress.begin(), "--progress");
    const ProgramRun quietRun = RunProgram(Cli(quiet));
    const ProgramRun progressRun = RunProgram(Cli(progress));

    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.err.find("найдено 45\n"), std::string::npos) << plain.err;
    // The status text the load shows first; only a progress line says it.
    const std::string loading = " Загрузка в память данных ...";
    EXPECT_EQ(plain.err.find(loading), std::string::npos) << plain.err;
    EXPECT_EQ(quietRun.status, 0);
    EXPECT_EQ(quietRun.err, "");
    EXPECT_EQ(quietRun.out, plain.out);
    EXPECT_NE(progressRun.err.find(loading), std::string::npos) << progressRun.err;
    EXPECT_EQ(progressRun.out, plain.out);
}

// On a terminal the progress is one line redrawn in place and taken away before a log line.
TEST(CliShell, OnATerminalProgressIsOneLineRedrawn) {
    CliExamples examples;
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    ChildProgram search(
        Cli({"search", "algebra", "--catalogue", examples.Utf8("examples/catalogue")}),
        ptsname(terminal));
    ASSERT_EQ(search.Wait(), 0);
    std::string shown;
    char buffer[4096];
    pollfd ready{terminal, POLLIN, 0};
    while (poll(&ready, 1, 200) > 0) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    const std::string loading = "\r Загрузка в память данных ...";
    const std::size_t at = shown.find(loading);
    ASSERT_NE(at, std::string::npos) << shown;
    // Not a line of its own: the next thing written begins on the same line, at its start.
    EXPECT_EQ(shown.at(at + loading.size()), '\r') << shown;
    EXPECT_NE(shown.find("\rнайдено 45\r\n"), std::string::npos) << shown;
}

// Everything in a folder and below: the names and the bytes of each file.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The dump comes through a pipe, so the import is surely still reading when Ctrl+C comes: it
// stops at the next block as Stop does, and the catalogue folder stays as it was.
TEST(CliShell, CtrlCDuringAnImportStopsItAndLeavesTheFolderAsItWas) {
    CliExamples examples;
    const std::filesystem::path fifo = examples.Native("libgen.sql");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto before = Snapshot(examples.Native("examples/catalogue"));

    ChildProgram import(Cli(
        {"import-dump", examples.Utf8("libgen.sql"), "--to", examples.Utf8("examples/catalogue")}));
    ASSERT_TRUE(import.Started());
    std::ofstream dump(fifo, std::ios::binary);
    const std::string row =
        "(1,'Title','','Author','1999','1','','5','pdf',"
        "'7B2A4D53FDE834E801C26A2BAB7E0240','')";
    std::string insert = "INSERT INTO `updated` VALUES " + row;
    for (int i = 0; i < 20000; ++i) insert += "," + row;
    insert += ";\n";
    dump << "CREATE TABLE `updated` (`ID` int, `Title` varchar(2000), `VolumeInfo` "
            "varchar(100), `Author` varchar(1000), `Year` varchar(14), `Pages` varchar(100), "
            "`Identifier` varchar(300), `Filesize` bigint, `Extension` varchar(50), `MD5` "
            "char(32), `Visible` char(3));\n"
         << insert << std::flush;
    // The import takes what was written and waits in its next read.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    import.Signal(SIGINT);
    // The rest of the dump, until the program stops reading.
    signal(SIGPIPE, SIG_IGN);
    for (int i = 0; i < 100 && dump; ++i) dump << insert << std::flush;
    dump.close();

    EXPECT_EQ(import.Wait(), 130);
    EXPECT_NE(import.Err().find("Импорт остановлен, папка " + examples.Utf8("examples/catalogue") +
                                " не изменилась"),
              std::string::npos)
        << import.Err();
    EXPECT_EQ(Snapshot(examples.Native("examples/catalogue")), before);
}

TEST(CliShell, TheProgramLinksNoQt) {
    const ProgramRun ldd = RunProgram({"/usr/bin/ldd", VORLAT_CLI});
    ASSERT_EQ(ldd.status, 0) << ldd.err;
    EXPECT_NE(ldd.out.find("libc.so"), std::string::npos) << ldd.out;
    EXPECT_EQ(ldd.out.find("Qt"), std::string::npos) << ldd.out;
}

}  // namespace
#endif
