// An allocation that fails anywhere in the import ends it with a clean error: the folder as it
// was and nothing left beside it. A program of its own, since it replaces operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>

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
    // The escapes give the title a value of its own, far larger than any other piece.
    std::string title;
    while (title.size() < (16 << 20)) title += "line\\n";
    const std::string dump =
        temp.Write("libgen.sql",
                   "CREATE TABLE `updated` (`ID` int, `Title` text, `MD5` char(32), `Visible` "
                   "char(3));\nINSERT INTO `updated` VALUES (1,'" +
                       title + "','7B2A4D53FDE834E801C26A2BAB7E0240','');\n");
    const auto before = Snapshot(temp);
    RecordingProgress progress;
    RecordingLog log;
    bool stop = false;
    gFailFrom = 8 << 20;
    try {
        ImportDump({FilePath(dump), FilePath(temp.File("csv"))}, log, stop);
        gFailFrom = 0;
        ADD_FAILURE() << "imported";
    } catch (const PlatformError& error) {
        gFailFrom = 0;
        EXPECT_EQ(Cp1251ToUtf8(error.what()),
                  "Не хватило памяти для импорта дампа: " + Cp1251ToUtf8(dump));
    }
    EXPECT_EQ(Snapshot(temp), before);
}
