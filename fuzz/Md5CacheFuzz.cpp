// The audit's MD5 cache, read back from the settings folder where anything may have damaged
// it: a cache that reads is written and read again to the same entries.
#include <cstdlib>

#include "FuzzSupport.h"
#include "collection/Md5Cache.h"

using namespace vorlat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Md5Cache cache;
    if (!cache.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) {
        if (cache.Size() != 0) std::abort();
        return 0;
    }
    const FilePath file = FilePath::FromNative(fuzz::WorkFolder() / "md5-cache.txt");
    // The entries of files under no walked folder are kept: all of them here.
    cache.Write(file, {});
    Md5Cache again;
    if (!again.Read(file) || again.Size() != cache.Size()) std::abort();
    return 0;
}
