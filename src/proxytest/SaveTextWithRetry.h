#pragma once

#include <string_view>

namespace vorlat {

inline constexpr int kSaveAttempts = 10;

// Saves the text's lines to the file (CR LF after each), replacing it as a whole. A failed
// save is tried again after 300 ms and a beep, up to `attempts` saves in all; the last
// failure is thrown (PlatformError).
void SaveTextWithRetry(std::string_view text, std::string_view fileName,
                       int attempts = kSaveAttempts);

}  // namespace vorlat
