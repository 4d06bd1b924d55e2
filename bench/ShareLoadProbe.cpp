// Loads one share data file as the window does and prints what the share lists keep, for a run
// under `/usr/bin/time -v` (see hostile-share.sh). Also writes the AirDC++ store with one huge
// value in its log that the script measures.
//
//   share_load_probe load PATH
//   share_load_probe make-leveldb FOLDER MEGABYTES

#include <leveldb/db.h>
#include <leveldb/options.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/PlatformError.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"

namespace {

int Load(const std::string& path) {
    vorlat::ShareLists share;
    const auto start = std::chrono::steady_clock::now();
    try {
        vorlat::LoadShareIndex({path, ""}, share);
    } catch (const vorlat::PlatformError& error) {
        std::printf("refused: %s\n", error.what());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t kept = share.PrFileNames.CapacityBytes() + share.PrTTHs.CapacityBytes() +
                             share.PrTTHIndex.Size() * sizeof(std::uint32_t);
    std::printf("entries %zu, share lists %.1f MB, %.2f s\n", share.Count(), kept / 1e6, seconds);
    return 0;
}

int MakeLevelDb(const std::string& folder, long megabytes) {
    leveldb::Options options;
    options.create_if_missing = true;
    leveldb::DB* db = nullptr;
    if (!leveldb::DB::Open(options, folder, &db).ok()) return 1;
    const std::unique_ptr<leveldb::DB> owned(db);
    // A record of a file beside the huge value; the store is closed with both in its log.
    const std::string value = "\x01" + std::string(40, '\0');
    if (!db->Put({}, "/share/a.pdf", value).ok()) return 1;
    return db->Put({}, "/share/huge", std::string(megabytes << 20, 'v')).ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "load" && argc == 3) return Load(argv[2]);
    if (mode == "make-leveldb" && argc == 4) return MakeLevelDb(argv[2], std::atol(argv[3]));
    std::fprintf(stderr, "usage: share_load_probe load PATH | make-leveldb FOLDER MEGABYTES\n");
    return 2;
}
