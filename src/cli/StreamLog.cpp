/*
 * Writes log lines to a stream in UTF-8: Add converts from 1251 and passes on to AddUtf8, which
 * clears the progress line first.
 */
#include "cli/StreamLog.h"

#include <string>

#include "cli/ConsoleText.h"
#include "cli/StderrProgress.h"
#include "platform/Cp1251.h"

namespace vorlat::cli {

StreamLog::StreamLog(std::FILE* stream, bool quiet, StderrProgress* progress)
    : stream_(stream), quiet_(quiet), progress_(progress) {}

void StreamLog::Add(std::string_view line) {
    // Checked here too, to spare the conversion.
    if (quiet_) return;
    AddUtf8(Cp1251ToUtf8(line));
}

void StreamLog::AddUtf8(std::string_view line) {
    if (quiet_) return;
    if (progress_) progress_->ClearLine();
    std::string text(line);
    text += '\n';
    WriteUtf8(stream_, text);
}

}  // namespace vorlat::cli
