#include "platform/RootFolders.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace vorlat {

RootFolderFind FindUnderRootFolder(std::string_view root, std::string_view name) {
    const std::string relative = ToNativeSeparators(name);
    RootFolderFind find{std::string(root) + kPathSeparator + relative};
    find.exists = StaysInsideFolder(relative) && FileExists(find.path);
    return find;
}

bool ExistsUnderRootFolder(std::string_view name, const std::vector<std::string>& rootFolders) {
    for (const std::string& root : rootFolders)
        if (FindUnderRootFolder(root, name).exists) return true;
    return false;
}

}  // namespace vorlat
