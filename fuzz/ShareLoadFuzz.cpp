// The whole load as the window starts it: the format told by the name (picked by the input's
// first byte) and the content, then the reader it picks.
#include <array>

#include "FuzzSupport.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"

using namespace vorlat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<const char*, 6> kNames = {"HashIndex.xml",    "files.xml",
                                                          "files.xml.bz2",    "db.sqlite3",
                                                          "FlylinkDC.sqlite", "share.db"};
    if (size == 0) return 0;
    const auto folder = fuzz::WorkFolder() / "load";
    std::filesystem::remove_all(folder);
    const std::string path =
        fuzz::WriteInput(folder / kNames[data[0] % kNames.size()], data + 1, size - 1);
    ShareLists share;
    try {
        LoadShareIndex({path, ""}, share);
    } catch (const PlatformError&) {
        if (!share.Empty()) std::abort();  // a failed load keeps nothing
    }
    return 0;
}
