// A database file as FlylinkDC++ or ncdc would leave it, with a short wait for locks.
#include "FuzzSupport.h"
#include "share/sources/SqliteShareSource.h"

using namespace vorlat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzz::WorkFolder() / "sqlite";
    std::filesystem::remove_all(folder);
    const std::string path = fuzz::WriteInput(folder / "db.sqlite3", data, size);
    fuzz::Drain(
        [&] { return OpenSqliteShareSource(FilePath(path), std::chrono::milliseconds(0)); });
    return 0;
}
