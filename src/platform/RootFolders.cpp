#include "platform/RootFolders.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace vorlat {
namespace {

std::string JoinUnderRoot(std::string_view root, std::string_view relative) {
    return std::string(root) + kPathSeparator + std::string(relative);
}

}  // namespace

RootFolderFind FindUnderRootFolder(std::string_view root, std::string_view name) {
    const std::string relative = ToNativeSeparators(name);
    RootFolderFind find{JoinUnderRoot(root, relative)};
    find.exists = StaysInsideFolder(relative) && FileExists(FilePath(find.path));
    return find;
}

bool ExistsUnderRootFolder(std::string_view name, const std::vector<std::string>& rootFolders) {
    // The filters ask this for every row: the name is converted and checked once, not per root.
    const std::string relative = ToNativeSeparators(name);
    if (!StaysInsideFolder(relative)) return false;
    for (const std::string& root : rootFolders)
        if (FileExists(FilePath(JoinUnderRoot(root, relative)))) return true;
    return false;
}

}  // namespace vorlat
