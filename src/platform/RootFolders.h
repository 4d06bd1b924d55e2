#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// Where a relative name (a catalogue Filename, "/" between its parts) would lie under one root
// folder, and whether a file is there. A name that would lead out of its root folder is never
// there.
struct RootFolderFind {
    std::string path;  // root + separator + the name with native separators
    bool exists = false;
};
RootFolderFind FindUnderRootFolder(std::string_view root, std::string_view name);

// Whether name is a file under one of the root folders.
bool ExistsUnderRootFolder(std::string_view name, const std::vector<std::string>& rootFolders);

}  // namespace vorlat
