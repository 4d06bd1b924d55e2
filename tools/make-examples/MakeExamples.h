#pragma once

#include <filesystem>

namespace vorlat {

// Writes the example data into folder (made when missing; earlier files replaced). Always the
// same data, so the README's tour can quote what it gives.
void MakeExamples(const std::filesystem::path& folder);

// Writes the three settings files into workFolder, pointing at the examples in examplesFolder,
// unless a settings file is there already; true when they were written.
bool WriteExampleSettings(const std::filesystem::path& workFolder,
                          const std::filesystem::path& examplesFolder);

}  // namespace vorlat
