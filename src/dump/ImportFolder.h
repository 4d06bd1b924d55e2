#pragma once

#include <string>
#include <vector>

#include "platform/FilePath.h"

// Where an import writes before it is done: a new folder beside the target folder, on the same
// disk, so the finished files move into the target in one rename each. Until Commit nothing in
// the target changes; a folder not committed is removed with what it holds.
namespace vorlat {

class ImportFolder {
public:
    explicit ImportFolder(const FilePath& target);
    ~ImportFolder();
    ImportFolder(const ImportFolder&) = delete;
    ImportFolder& operator=(const ImportFolder&) = delete;

    const FilePath& Path() const { return path_; }

    // Creates the target if it is missing and moves the files of this folder in, in place of
    // the target's files they replace (those of the same name, and the numbered files
    // prefix_NNN.csv of each prefix). When a move fails, the target is put back as it was.
    void Commit(const std::vector<std::string>& replacedPrefixes);

private:
    FilePath target_;
    FilePath path_;
    bool committed_ = false;
};

// prefix_ followed by digits and .csv, letter case ignored: a file an import of that dump wrote.
bool IsNumberedCsvOf(std::string_view fileName, std::string_view prefix);

}  // namespace vorlat
