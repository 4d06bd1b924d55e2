#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "collection/AuditResult.h"
#include "platform/FilePath.h"
#include "platform/LogSink.h"
#include "platform/OperationContext.h"

namespace vorlat {

// What the audit reads, as the window holds it (1251 texts).
struct AuditOptions {
    std::string csvFolder;           // the catalogue's *.csv files
    bool utf8ToAnsi = true;          // catalogue files are UTF-8
    std::vector<std::string> roots;  // the library's root folders, tried in order
    std::string hashFolder;          // where CollectionHeld.xml is written
    bool checkMd5 = false;           // hash the content of every file of the right size
    FilePath cacheFile;              // MD5s of files hashed before; empty: none kept
    std::size_t threads = 0;         // hashing threads: 0 for VORLAT_THREADS, else every core
};

// Checks the root folders against the catalogue: reads the catalogue, lists every folder under
// the roots once (links to folders are not followed), gives every record a state and every
// file no record names "not in the catalogue", hashes the files of the right size when asked,
// writes the summary to the log and, unless stopped, CollectionHeld.xml into the hash folder.
// Only reads under the roots. Clears the stop flag and tests it after every folder and while
// files are hashed. result holds what was found so far however the audit ends; PlatformError
// is thrown for a catalogue that cannot be read or a held file that cannot be written.
void RunCollectionAudit(const AuditOptions& options, AuditResult& result,
                        const OperationContext& context);

// The name of the held file and its path in the hash folder.
inline constexpr const char* kCollectionHeldName = "CollectionHeld.xml";
FilePath CollectionHeldPath(const std::string& hashFolder);

}  // namespace vorlat
