// An allocation that fails inside the Expat callbacks of the DC client's settings reader. This
// program replaces the global operator new, so that each allocation in turn can be made to fail
// once; it runs alone so that no other test shares the replacement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/FilePath.h"
#include "share/sources/ClientShareFolders.h"

namespace {

// Allocations that succeed before the one that fails; negative while none is to fail.
long allocationsBeforeFailure = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

using namespace vorlat;
using namespace vorlat::test;

// The exception must come out of the reader, not unwind through the parser's C frames (which
// ends the program where they have no unwind tables), and leave nothing allocated behind.
TEST(ClientShareFolders, AnAllocationFailingInACallbackReachesTheCaller) {
    TempFolder folder;
    // Names and paths longer than a short string's own buffer: the callbacks allocate.
    const std::string books = "/home/user/a folder of books that is long enough/";
    const FilePath settings(folder.Write(
        "DCPlusPlus.xml", "<DCPlusPlus><Share><Directory Virtual=\"Books of the long name\">" +
                              books + "</Directory></Share></DCPlusPlus>"));
    int failures = 0;
    for (long allocations = 0;; ++allocations) {
        allocationsBeforeFailure = allocations;
        try {
            const ClientShareFolders folders = ReadClientShareFolders(settings);
            allocationsBeforeFailure = -1;
            EXPECT_EQ(folders.at("Books of the long name"), std::vector<std::string>{books});
            break;
        } catch (const std::bad_alloc&) {
            ++failures;
        }
        ASSERT_LT(allocations, 1000);
    }
    // The file's bytes, then the callbacks' names, paths and map entries.
    EXPECT_GE(failures, 4);
}
