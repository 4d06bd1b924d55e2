#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlat {

// What the catalogue commands read, as the first tab holds it (1251 texts).
struct CatalogFileOptions {
    std::string csvFolder;        // the catalogue's *.csv files
    std::string extensions;       // wanted extensions, each followed by ";"; blank: all
    bool utf8ToAnsi = true;       // catalogue files are UTF-8 and converted to 1251
    bool requireFilename = true;  // records with a blank Filename are left out
    // Threads that read the files: 0 for VORLAT_THREADS, else the machine's cores.
    std::size_t threads = 0;
    // Files larger than this are read in pieces of about this size side by side; 0: the
    // default.
    std::uint64_t pieceBytes = 0;
};

}  // namespace vorlat
