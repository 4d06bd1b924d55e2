#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FilePath.h"

namespace vorlat {

// The real folders behind a DC client's virtual share folders, from the <Share> section of its
// DCPlusPlus.xml: <Directory Virtual="V">real path</Directory>. Several real folders may share
// one virtual name; they are kept in the file's order. Paths are UTF-8 as the file holds them,
// with or without a trailing separator.
using ClientShareFolders = std::unordered_map<std::string, std::vector<std::string>>;

// Throws PlatformError naming the file when it cannot be read or is not well-formed XML.
ClientShareFolders ReadClientShareFolders(const FilePath& settings);

}  // namespace vorlat
