/*
 * Opens the file behind a result row and tells the memo what was done. The row's own file goes to
 * the shell as a document; under a root folder, the extension found for the row's TTH picks the
 * program, by way of a small probe file that FindProgramForExtension writes. Root folders are
 * tried in the order given.
 */
#include "share/LocalCopy.h"

#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RootFolders.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kOpening{"Открываю файл: "};
constexpr Cp1251Literal kNotFoundFile{"Файл не найден: "};
constexpr Cp1251Literal kOpeningWith{"Открываю файл командой: "};
constexpr Cp1251Literal kExtension{"Расширение файла: "};
constexpr Cp1251Literal kNotFound{"не найден: "};

}  // namespace

FilePath FindProgramForExtension(const FilePath& folder, std::string_view extension, Shell& shell) {
    // The extension comes from the catalogue: no separator may lead the file elsewhere.
    std::string plain;
    for (char c : extension)
        if (!IsPathSeparator(c) && c != ':') plain += c;
    // An extension such as "a/b:c" becomes "abc", so the probe is "temp_ext.abc" directly in
    // folder.
    const FilePath document = folder / ("temp_ext." + plain);
    WriteFileBytes(document, " \r\n");
    return shell.FindAssociatedProgram(document);
}

void OpenLocalCopy(
    const ResultRows& rows, std::size_t row, const std::vector<std::string>& rootFolders,
    const std::function<std::optional<std::string>(std::string_view)>& extensionOfTth,
    const FilePath& workFolder, Shell& shell, LogSink& memo) {
    const std::string name(rows.Text(row, kColumnNameFiles));
    if (const FilePath file = LocalFileOf(rows, row); FileExists(file)) {
        memo.Add(kOpening + name);
        shell.OpenDocument(file);
    } else if (IsAbsolutePath(name)) {
        // Only an absolute name is reported here: a relative one may still turn up under a root
        // folder below.
        memo.Add(kNotFoundFile + name);
    }
    if (name.empty()) return;
    for (const std::string& root : rootFolders) {
        const auto [path, exists] = FindUnderRootFolder(root, name);
        if (exists) {
            if (const auto extension = extensionOfTth(rows.Text(row, kColumnTTH))) {
                const FilePath program = FindProgramForExtension(workFolder, *extension, shell);
                memo.Add(kOpeningWith + program.Text() + " \"" + path + "\"");
                memo.Add(kExtension + *extension);
                shell.StartProgram(program, {path});
                // The first root that yields both the file and an extension ends the search, so
                // later roots start no second program.
                return;
            }
        }
        memo.Add(kNotFound + path);
    }
}

}  // namespace vorlat
