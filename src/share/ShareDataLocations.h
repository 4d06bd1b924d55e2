#pragma once

#include "platform/FilePath.h"

namespace vorlat {

// The user's folders where DC clients keep their data; an empty one is not looked in.
struct UserFolders {
    FilePath home;       // ~
    FilePath appData;    // %APPDATA% on Windows
    FilePath documents;  // the user's documents folder
};

// Where the share-data picker starts: the share data of the first installed DC client found
// (FlylinkDC++, AirDC++, EiskaltDC++, ncdc), or, without its data, that client's folder. Empty
// when no client is installed.
FilePath FindInstalledShareData(const UserFolders& folders);

}  // namespace vorlat
