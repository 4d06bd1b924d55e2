#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"
#include "platform/LogSink.h"
#include "platform/Shell.h"
#include "search/ResultRows.h"

namespace vorlat {

// The program associated with an extension, found through a file "temp_ext." + extension
// written in folder; the extension is reduced to a plain name, so the file stays there.
FilePath FindProgramForExtension(const FilePath& folder, std::string_view extension, Shell& shell);

// Opens the local copy of a row: the file its name names, or the file under the first root
// folder that holds its relative name, with the program for the catalogue extension of its
// TTH (extensionOfTth; none when the TTH is not in the catalogue). Adds the lines that say
// what was done or not found to memo.
void OpenLocalCopy(
    const ResultRows& rows, std::size_t row, const std::vector<std::string>& rootFolders,
    const std::function<std::optional<std::string>(std::string_view)>& extensionOfTth,
    const FilePath& workFolder, Shell& shell, LogSink& memo);

}  // namespace vorlat
