#pragma once

#include <string>

namespace vorlat {

// What the catalogue commands read, as the first tab holds it (1251 texts).
struct CatalogFileOptions {
    std::string csvFolder;        // the catalogue's *.csv files
    std::string extensions;       // wanted extensions, each followed by ";"; blank: all
    bool utf8ToAnsi = true;       // catalogue files are UTF-8 and converted to 1251
    bool requireFilename = true;  // records with a blank Filename are left out
};

}  // namespace vorlat
