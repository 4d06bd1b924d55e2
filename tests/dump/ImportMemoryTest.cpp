// What an import takes of memory: an allocation that fails anywhere ends it with a clean error,
// the folder as it was and nothing left beside it; a long row costs little more than its size.
// A program of its own, since it replaces operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#endif

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "dump/ImportDump.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace {

// Allocations of at least this many bytes fail; none while it is 0.
std::atomic<std::size_t> gFailFrom{0};

}  // namespace

void* operator new(std::size_t size) {
    const std::size_t failFrom = gFailFrom.load(std::memory_order_relaxed);
    if (failFrom != 0 && size >= failFrom) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace vorlat;
using namespace vorlat::test;

namespace {

std::map<std::string, std::string> Snapshot(const TempFolder& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NativePath(root.Path())))
        files[FromNativePath(entry.path())] =
            entry.is_regular_file() ? ReadFileBytes(FilePath::FromNative(entry.path()))
                                    : "<folder>";
    return files;
}

}  // namespace

TEST(ImportDump, AnAllocationThatFailsEndsTheImportCleanly) {
    TempFolder temp;
    temp.Write("csv/libgen_000.csv", "old");
    // A hex literal's value is a piece of its own, far larger than any other.
    const std::string title = "X'" + std::string(16 << 20, '4') + "'";
    const std::string dump =
        temp.Write("libgen.sql",
                   "CREATE TABLE `updated` (`ID` int, `Title` text, `MD5` char(32), `Visible` "
                   "char(3));\nINSERT INTO `updated` VALUES (1," +
                       title + ",'7B2A4D53FDE834E801C26A2BAB7E0240','');\n");
    const auto before = Snapshot(temp);
    RecordingProgress progress;
    RecordingLog log;
    bool stop = false;
    gFailFrom = 4 << 20;
    try {
        ImportDump({FilePath(dump), FilePath(temp.File("csv"))}, {log, stop});
        gFailFrom = 0;
        ADD_FAILURE() << "imported";
    } catch (const PlatformError& error) {
        gFailFrom = 0;
        EXPECT_EQ(Cp1251ToUtf8(error.what()),
                  "Не хватило памяти для импорта дампа: " + Cp1251ToUtf8(dump));
    }
    EXPECT_EQ(Snapshot(temp), before);
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
namespace {

// The resident memory of this process now, in bytes.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

// A row of 64 MB, its title full of escapes, is held about once while it is read, unescaped and
// written: measured in a child process, from its memory at the start to its peak.
TEST(ImportDump, ALongRowCostsLittleMoreThanItsSize) {
    constexpr std::size_t kRow = 64 << 20;
    TempFolder temp;
    std::string dump;
    {
        std::string title;
        title.reserve(kRow + 64);
        while (title.size() < kRow) title += "a line\\nof text, \\\"quoted\\\" ";
        dump = temp.Write("libgen.sql",
                          "CREATE TABLE `updated` (`ID` int, `Title` text, `MD5` char(32), "
                          "`Visible` char(3));\nINSERT INTO `updated` VALUES (1,'" +
                              title + "','7B2A4D53FDE834E801C26A2BAB7E0240','');\n");
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::size_t start = ResidentBytes();
        RecordingProgress progress;
        RecordingLog log;
        bool stop = false;
        const bool done = ImportDump({FilePath(dump), FilePath(temp.File("csv"))}, {log, stop});
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const std::size_t peak = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
        _exit(!done ? 2 : peak - std::min(peak, start) <= kRow * 3 / 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the import took more than 1.5 times the row";
}
#endif
