/*
 * Keeps a tree of folders and its files as parallel columns and joins them into paths on demand.
 * Adding a folder returns its index in folders_ and folderNames_; later calls pass that index back
 * as a parent or as a file's folder, so a parent is added before its children. AddFile grows the
 * four file columns together, and ForEach walks them row by row, having FolderPath climb the
 * parent links.
 */
#include "share/sources/FileListEntries.h"

#include "platform/Paths.h"

namespace vorlat {

void AppendFolder(std::string& path, std::string_view folder) {
    path.append(folder);
    if (folder.empty() || !IsPathSeparator(folder.back())) path += kPathSeparator;
}

// The pointer is kept, not a copy of the list: realFolders has to outlive the visits and, when not
// null, hold an entry for every realFolder its files are added with.
std::uint32_t FileListEntries::AddTopFolder(std::string_view name,
                                            const std::vector<std::string>* realFolders) {
    folders_.push_back({kNoFolder, realFolders});
    folderNames_.Add(name);
    return static_cast<std::uint32_t>(folders_.size() - 1);
}

std::uint32_t FileListEntries::AddFolder(std::uint32_t parent, std::string_view name) {
    folders_.push_back({parent, nullptr});
    folderNames_.Add(name);
    return static_cast<std::uint32_t>(folders_.size() - 1);
}

void FileListEntries::AddFile(std::uint32_t folder, std::uint16_t realFolder, std::string_view name,
                              std::string_view tth) {
    fileFolders_.push_back(folder);
    realFolders_.push_back(realFolder);
    names_.Add(name);
    tths_.Add(tth);
}

void FileListEntries::FolderPath(std::uint32_t folder, std::uint16_t realFolder,
                                 std::string& path) const {
    path.clear();
    if (folder == kNoFolder) return;
    // The folders from the top one down, gathered from the bottom up.
    std::vector<std::uint32_t> chain;
    for (std::uint32_t at = folder; at != kNoFolder; at = folders_[at].parent) chain.push_back(at);
    const Folder& top = folders_[chain.back()];
    AppendFolder(path, top.realFolders != nullptr ? std::string_view((*top.realFolders)[realFolder])
                                                  : folderNames_[chain.back()]);
    // For C in B in top folder A the chain is C, B, A. A is already written, so the loop starts
    // one past rbegin() and adds B, then C.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        path.append(folderNames_[*it]);
        path += kPathSeparator;
    }
}

void FileListEntries::ForEach(const Visitor& visit) const {
    std::string path;
    std::uint32_t pathFolder = kNoFolder;
    std::uint16_t pathReal = 0;
    for (std::size_t i = 0; i < names_.Size(); ++i) {
        // Files come folder by folder: a folder's path is made once for all of its files.
        if (i == 0 || fileFolders_[i] != pathFolder || realFolders_[i] != pathReal) {
            pathFolder = fileFolders_[i];
            pathReal = realFolders_[i];
            FolderPath(pathFolder, pathReal, path);
        }
        const std::size_t folderLength = path.size();
        path.append(names_[i]);
        visit(path, tths_[i]);
        // Cuts the name off again and leaves the folder part for the next file, so the path given
        // to visit holds only during that call.
        path.resize(folderLength);
    }
}

void FileListEntries::Clear() {
    folders_ = {};
    folderNames_.Clear();
    names_.Clear();
    tths_.Clear();
    fileFolders_ = {};
    realFolders_ = {};
}

}  // namespace vorlat
