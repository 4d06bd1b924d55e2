// The client's DCPlusPlus.xml, read alone.
#include "FuzzSupport.h"
#include "share/sources/ClientShareFolders.h"

using namespace vorlat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::WriteInput(fuzz::WorkFolder() / "settings" / "DCPlusPlus.xml", data, size);
    try {
        const ClientShareFolders folders = ReadClientShareFolders(FilePath(path));
        for (const auto& [name, real] : folders) {
            if (real.empty()) std::abort();  // a virtual folder is kept only with a real one
        }
    } catch (const PlatformError&) {
    }
    return 0;
}
