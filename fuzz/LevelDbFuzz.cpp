// AirDC++'s store: a fresh empty store whose log holds the input, as a client leaves it when it
// stops before a compaction.
#include <leveldb/db.h>
#include <leveldb/options.h>

#include <memory>

#include "FuzzSupport.h"
#include "share/sources/ShareSourceReaders.h"

using namespace vorlat;

namespace {

std::filesystem::path EmptyStore() {
    const auto folder = fuzz::WorkFolder() / "empty-store";
    leveldb::Options options;
    options.create_if_missing = true;
    leveldb::DB* db = nullptr;
    if (!leveldb::DB::Open(options, folder.string(), &db).ok()) std::abort();
    delete db;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path empty = EmptyStore();
    const auto folder = fuzz::WorkFolder() / "FileIndex";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(empty, folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".log") fuzz::WriteInput(entry.path(), data, size);
    }
    fuzz::Drain([&] { return OpenAirDcFileIndex(FilePath(folder.string())); });
    return 0;
}
