/*
 * Gathers an import's files in a temporary sibling of the target folder and swaps them in by
 * renames. The constructor makes that folder under a random name, the caller writes into it
 * through Path, and Commit lists what is there, sets aside the target's files it replaces and
 * moves the new ones in. IsNumberedCsvOf decides which earlier files belong to the same dump. The
 * committed_ flag ties Commit to the destructor: while it is false, destruction deletes the
 * temporary folder.
 */
#include "dump/ImportFolder.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "dump/DumpTexts.h"
#include "platform/AsciiText.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowFolderError(const std::string& what, const FilePath& path,
                                   const std::error_code& error) {
    throw PlatformError(what + " \"" + path.Text() + "\". " + SystemErrorText(error.value()));
}

}  // namespace

bool IsNumberedCsvOf(std::string_view fileName, std::string_view prefix) {
    // The prefix must be followed by at least six characters: the underscore, one digit and
    // ".csv". So rest below has five or more, and taking its last four cannot start before its
    // beginning.
    if (fileName.size() < prefix.size() + 6) return false;
    if (!ascii::SameLetters(fileName.substr(0, prefix.size()), prefix) ||
        fileName[prefix.size()] != '_')
        return false;
    std::string_view rest = fileName.substr(prefix.size() + 1);
    if (!ascii::SameLetters(rest.substr(rest.size() - 4), ".csv")) return false;
    rest.remove_suffix(4);
    // With the prefix "lib", "lib_001.csv" leaves "001" and matches; "lib_fiction_001.csv" leaves
    // "fiction_001" and does not, so one collection's prefix does not claim the other's files.
    return !rest.empty() &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ImportFolder::ImportFolder(const FilePath& target) : target_(target) {
    fs::path native = target.Native();
    while (!native.empty() && !native.has_filename()) native = native.parent_path();
    if (native.empty() || target.Text().empty()) throw PlatformError(kNoCsvFolder.Str());
    const fs::path parent = native.parent_path().empty() ? fs::path(".") : native.parent_path();
    std::error_code error;
    fs::create_directories(parent, error);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path candidate = parent;
        candidate /= native.filename();
        candidate += ".import-" + std::to_string(random() % 1000000);
        // False without an error means that the name exists already, so another number is tried; a
        // real error ends the loop and is reported.
        if (fs::create_directory(candidate, error)) {
            path_ = FilePath::FromNative(candidate);
            return;
        }
        if (error) break;
    }
    ThrowFolderError("Cannot create folder", FilePath::FromNative(parent), error);
}

ImportFolder::~ImportFolder() {
    if (committed_) return;
    std::error_code error;
    fs::remove_all(path_.Native(), error);
}

// The earlier files go aside into this folder first and the new ones move in after; only when
// all are in are the earlier ones deleted. A failure on the way moves everything back, so the
// target holds either its earlier files or the new ones, never neither.
void ImportFolder::Commit(const std::vector<std::string>& replacedPrefixes) {
    std::error_code error;
    fs::create_directories(target_.Native(), error);
    if (error) ThrowFolderError("Cannot create folder", target_, error);

    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(path_.Native(), error))
        if (entry.is_regular_file()) written.push_back(entry.path().filename());
    if (error) ThrowFolderError("Cannot read folder", path_, error);
    std::sort(written.begin(), written.end());

    // The list is finished before the first move, since a directory changed while it is walked may
    // or may not show the change.
    std::vector<fs::path> replaced;
    for (const auto& entry : fs::directory_iterator(target_.Native(), error)) {
        if (!entry.is_regular_file()) continue;
        const fs::path name = entry.path().filename();
        const std::string text = FromNativePath(name);
        const bool ofThisDump =
            std::any_of(replacedPrefixes.begin(), replacedPrefixes.end(),
                        [&](const std::string& prefix) { return IsNumberedCsvOf(text, prefix); });
        const bool samename = std::find(written.begin(), written.end(), name) != written.end();
        if (ofThisDump || samename) replaced.push_back(name);
    }
    if (error) ThrowFolderError("Cannot read folder", target_, error);

    const fs::path aside = path_.Native() / "replaced";
    fs::create_directory(aside, error);
    if (error) ThrowFolderError("Cannot create folder", FilePath::FromNative(aside), error);
    std::vector<std::pair<fs::path, fs::path>> moved;  // from, to: undone in reverse on failure
    const auto move = [&](const fs::path& from, const fs::path& to) {
        fs::rename(from, to, error);
        if (!error) {
            moved.emplace_back(from, to);
            return;
        }
        const std::error_code failed = error;
        // Backwards, so that a new file gives up its name in the target before the earlier file of
        // that name returns to it.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code ignored;
            fs::rename(it->second, it->first, ignored);
        }
        ThrowFolderError("Cannot write file", FilePath::FromNative(to), failed);
    };
    for (const fs::path& name : replaced) move(target_.Native() / name, aside / name);
    for (const fs::path& name : written) move(path_.Native() / name, target_.Native() / name);
    // The target is complete from here on, so a failure to delete the leftovers is not reported.
    // The earlier files go with them, as their folder lies inside this one.
    committed_ = true;
    fs::remove_all(path_.Native(), error);
}

}  // namespace vorlat
