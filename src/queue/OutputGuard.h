#pragma once

#include <filesystem>
#include <string_view>

namespace vorlat {

// Outputs of the proxy commands have fixed names beside the queue, so a queue that happens to
// carry one of those names would be replaced by its own rewrite. Throws PlatformError instead.
void EnsureOutputIsNotQueue(std::string_view queueFile, std::string_view outputFile);
// The same for an output named in the file system's form.
void EnsureOutputIsNotQueueAt(std::string_view queueFile, const std::filesystem::path& outputFile);

}  // namespace vorlat
