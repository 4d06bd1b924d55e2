#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextColumn.h"

namespace vorlat {

// The entries of a file list as they were read: each folder once, by its parent and its own
// name, and each file by its folder, its name and its TTH. Full paths are made only while the
// entries are visited, so that memory grows with the list, not with its paths' lengths.
class FileListEntries {
public:
    static constexpr std::uint32_t kNoFolder = UINT32_MAX;
    using Visitor = std::function<void(std::string_view path, std::string_view tth)>;

    // A top-level folder: its paths start at one of realFolders (the first unless a file says
    // otherwise), or at its own name when it has none.
    std::uint32_t AddTopFolder(std::string_view name, const std::vector<std::string>* realFolders);
    std::uint32_t AddFolder(std::uint32_t parent, std::string_view name);
    // A file in folder (kNoFolder for one beside the top-level folders); realFolder picks among
    // its top folder's real folders.
    void AddFile(std::uint32_t folder, std::uint16_t realFolder, std::string_view name,
                 std::string_view tth);

    std::size_t Files() const { return names_.Size(); }
    // Each file's full path and TTH, in the order they were added.
    void ForEach(const Visitor& visit) const;
    void Clear();

private:
    struct Folder {
        std::uint32_t parent;                         // kNoFolder for a top-level one
        const std::vector<std::string>* realFolders;  // a top-level folder's, or nullptr
    };

    void FolderPath(std::uint32_t folder, std::uint16_t realFolder, std::string& path) const;

    std::vector<Folder> folders_;
    TextColumn folderNames_;
    TextColumn names_;
    TextColumn tths_;
    std::vector<std::uint32_t> fileFolders_;
    std::vector<std::uint16_t> realFolders_;
};

// Appends a folder and its separator to path; a disk's root ("/", "C:\\") has its own.
void AppendFolder(std::string& path, std::string_view folder);

}  // namespace vorlat
