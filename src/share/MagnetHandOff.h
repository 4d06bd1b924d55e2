#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"
#include "platform/LogSink.h"
#include "platform/Shell.h"
#include "search/ResultRows.h"

namespace vorlat {

// UTF-8 bytes for a magnet link: letters, digits and "_" as they are, a blank as "+", every
// other byte as "%" and two upper-case hex digits.
std::string MagnetEncode(std::string_view utf8);

// One blank in front of every complete group of three digits counted from the right.
std::string GroupDigits(std::string_view text);

// How the name in a magnet link is formed: the file's own name, its whole path, or the row's
// text as it stands.
enum class MagnetName { FileOnly = 0, WithPath = 1, AsIs = -1 };

// The magnet link of a row: its TTH, size and name. The name is taken from the row's original
// name when it has one (so characters 1251 lacks survive), else from its 1251 text.
std::string MagnetLink(const ResultRows& rows, std::size_t row, MagnetName option);

// The arguments that hand a magnet link to the DC client: the link alone, or for FlylinkDC++
// ("FlylinkDC*.exe", any letter case) "/magnet" and the link.
std::vector<std::string> DcClientArguments(const FilePath& client, const std::string& link);

// Fills memo with the row's name, size, hash and magnet link, and starts the DC client at
// clientPath (trimmed) with DcClientArguments when that file exists. Does nothing
// more than clear the memo for a row without a file name, size or TTH.
void DownloadFromDc(const ResultRows& rows, std::size_t row, MagnetName option,
                    std::string_view clientPath, Shell& shell, LogSink& memo);

}  // namespace vorlat
