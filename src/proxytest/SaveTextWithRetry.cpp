/*
 * Writes lines to a file, trying again when a save fails.
 */
#include "proxytest/SaveTextWithRetry.h"

#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "platform/Progress.h"
#include "platform/TextLines.h"

namespace vorlat {

void SaveTextWithRetry(std::string_view text, std::string_view fileName, int attempts) {
    const auto lines = SplitLines(text);
    for (int attempt = 1;; ++attempt) {
        try {
            WriteLines(FilePath(fileName), lines);
            return;
        } catch (const PlatformError&) {
            // Checked before the pause, so 10 attempts make at most 9 pauses, and a count below 1
            // still saves once.
            if (attempt >= attempts) throw;
        }
        PauseMs(300);
        SystemBeep();
    }
}

}  // namespace vorlat
