#pragma once

#include "platform/FilePath.h"

namespace vorlat {

// Outputs of the proxy commands have fixed names beside the queue, so a queue that happens to
// carry one of those names would be replaced by its own rewrite. Throws PlatformError instead.
void EnsureOutputIsNotQueue(const FilePath& queueFile, const FilePath& outputFile);

}  // namespace vorlat
