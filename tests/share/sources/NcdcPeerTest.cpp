#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "platform/FilePath.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"

using namespace vorlat;
using namespace vorlat::test;
namespace fs = std::filesystem;
using Tths = std::map<std::string, std::string>;  // real path (UTF-8) -> TTH

namespace {

constexpr auto kHashingTimeOut = std::chrono::seconds(25);
constexpr auto kStartTimeOut = std::chrono::seconds(5);
constexpr auto kQuitTimeOut = std::chrono::seconds(5);

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command; its standard output, or nothing when it fails.
bool RunShell(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    const bool ok = pclose(pipe) == 0;
    if (output) *output = text;
    return ok;
}

bool Installed(const char* program) {
    return RunShell("command -v " + std::string(program) + " >/dev/null");
}

std::string Utf8(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(reinterpret_cast<const char*>(name.data()), name.size());
}

// The files' TTHs as rhash computes them, upper case like the clients write them.
Tths RhashTths(const std::vector<fs::path>& files) {
    Tths tths;
    for (const fs::path& file : files) {
        std::string line;
        if (!RunShell("rhash --tth " + Quoted(Utf8(file)), &line)) continue;
        std::string tth = line.substr(0, line.find(' '));
        std::transform(tth.begin(), tth.end(), tth.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        tths[Utf8(file)] = tth;
    }
    return tths;
}

// The number of files ncdc has finished hashing, read without disturbing it; -1 before its
// database exists.
int HashedFiles(const fs::path& database) {
    if (!fs::exists(database)) return -1;
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(Utf8(database).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT count(*) FROM hashfiles f JOIN hashdata d ON d.root = f.tth",
                               -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            count = sqlite3_column_int(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return count;
}

template <typename Done>
bool WaitFor(std::chrono::seconds limit, Done done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

// ncdc in a tmux session of its own server, whose socket lies in the test's folder, so nothing
// else of tmux is touched; the server goes with the fixture whatever the test's outcome.
class NcdcPeer : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"ncdc", "rhash", "tmux"}) {
            if (!Installed(program)) GTEST_SKIP() << program << " is not installed";
        }
        home_ = FilePath(folder_.File("ncdc")).Native();
        share_ = FilePath(folder_.File("share")).Native();
        fs::create_directories(home_);
        fs::create_directories(share_);
        socket_ = Utf8(FilePath(folder_.File("tmux")).Native());
    }

    void TearDown() override {
        if (!socket_.empty()) RunShell(Tmux("kill-server"));
    }

    std::string Tmux(const std::string& arguments) const {
        return "tmux -S " + Quoted(socket_) + " " + arguments;
    }

    bool Send(const std::string& line) const {
        return RunShell(Tmux("send-keys -t ncdc " + Quoted(line) + " Enter"));
    }

    bool SessionRuns() const { return RunShell(Tmux("has-session -t ncdc")); }

    // Starts ncdc, shares the folder, waits until it has hashed files files, and quits it.
    void HashWithNcdc(int files) {
        ASSERT_TRUE(RunShell(Tmux("new-session -d -s ncdc -x 160 -y 40 " +
                                  Quoted("ncdc -c " + Quoted(Utf8(home_))))));
        const fs::path database = home_ / "db.sqlite3";
        ASSERT_TRUE(WaitFor(kStartTimeOut, [&] { return HashedFiles(database) >= 0; }))
            << "ncdc did not start";
        ASSERT_TRUE(Send("/share books " + Utf8(share_)));
        ASSERT_TRUE(WaitFor(kHashingTimeOut, [&] { return HashedFiles(database) == files; }))
            << "ncdc hashed " << HashedFiles(database) << " files";
        ASSERT_TRUE(Send("/quit"));
        ASSERT_TRUE(WaitFor(kQuitTimeOut, [&] { return !SessionRuns(); })) << "ncdc did not quit";
    }

    TempFolder folder_;
    fs::path home_, share_;
    std::string socket_;
};

// Every entry of the share data as path -> TTH.
Tths ReadShare(const fs::path& data) {
    RecordingProgress progress;
    ShareLists share;
    LoadShareIndex({FilePath::FromNative(data).Text(), ""}, share);
    Tths read;
    for (std::size_t i = 0; i < share.Count(); ++i) {
        read[share.OriginalName(i)] = std::string(share.PrTTHs[i]);
    }
    return read;
}

}  // namespace

// What ncdc hashed reads back from its database with the real paths, and from its file list
// with the shared folder's virtual name, both with the TTHs rhash computes.
TEST_F(NcdcPeer, WhatItHashedReadsBackFromItsDatabaseAndItsFileList) {
    std::vector<fs::path> files = {share_ / "small.txt", share_ / u8"Книга о графах.pdf",
                                   share_ / "sub" / "large.bin"};
    fs::create_directories(share_ / "sub");
    std::ofstream(files[0], std::ios::binary) << "hello";
    std::ofstream(files[1], std::ios::binary) << std::string(3000, 'k');
    {
        // Several Tiger tree leaves of different content.
        std::ofstream out(files[2], std::ios::binary);
        for (int i = 0; i < 40000; ++i) out << i << ',';
    }
    for (fs::path& file : files) file = fs::canonical(file);
    const Tths expected = RhashTths(files);
    ASSERT_EQ(expected.size(), files.size()) << "rhash failed";
    Tths expectedVirtual;
    for (const fs::path& file : files) {
        expectedVirtual["books/" + Utf8(file.lexically_relative(fs::canonical(share_)))] =
            expected.at(Utf8(file));
    }

    ASSERT_NO_FATAL_FAILURE(HashWithNcdc(static_cast<int>(files.size())));

    EXPECT_EQ(ReadShare(home_ / "db.sqlite3"), expected);
    EXPECT_EQ(ReadShare(home_ / "files.xml.bz2"), expectedVirtual);
}
