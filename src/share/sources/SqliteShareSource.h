#pragma once

#include <chrono>
#include <memory>

#include "platform/FilePath.h"
#include "share/sources/ShareSource.h"

namespace vorlat {

// How long a read waits while the DC client holds its database locked for a write.
inline constexpr std::chrono::milliseconds kSqliteBusyTimeout{3000};

// OpenSqliteShareSource with its own wait for the client's lock.
std::unique_ptr<ShareSource> OpenSqliteShareSource(const FilePath& database,
                                                   std::chrono::milliseconds busyTimeout);

}  // namespace vorlat
