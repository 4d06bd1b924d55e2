/*
 * Looks through a fixed list of DC client folders and returns a starting point for the share data.
 * KnownClients builds the candidates from the user's folders, and FindInstalledShareData takes the
 * first whose folder exists.
 */
#include "share/ShareDataLocations.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace vorlat {
namespace {

// A client's folder and where its share data lies inside it.
struct ClientData {
    std::filesystem::path folder;
    std::filesystem::path data;
};

std::vector<ClientData> KnownClients(const UserFolders& folders) {
    std::vector<ClientData> clients;
    const auto add = [&](const FilePath& base, const char* folder, const char* data) {
        if (!base.Empty()) clients.push_back({base.Native() / folder, data});
    };
    // The order is the preference: the first folder found wins, even when only a later client has
    // its data file.
    add(folders.appData, "FlylinkDC++", "FlylinkDC.sqlite");
    add(folders.documents, "AirDC++", "FileIndex/CURRENT");
    add(folders.appData, "EiskaltDC++", "HashIndex.xml");
    add(folders.home, ".config/eiskaltdc++", "HashIndex.xml");
    add(folders.home, ".ncdc", "db.sqlite3");
    add(folders.home, ".airdc++", "FileIndex/CURRENT");
    return clients;
}

}  // namespace

FilePath FindInstalledShareData(const UserFolders& folders) {
    std::error_code error;
    for (const ClientData& client : KnownClients(folders)) {
        // With the error_code overload a failed check does not throw; it counts as no folder.
        if (!std::filesystem::is_directory(client.folder, error)) continue;
        const std::filesystem::path data = (client.folder / client.data).make_preferred();
        return FilePath::FromNative(std::filesystem::is_regular_file(data, error) ? data
                                                                                  : client.folder);
    }
    return {};
}

}  // namespace vorlat
