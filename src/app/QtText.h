#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorlat {

// Text crosses between the widgets (UTF-16) and the core (code page 1251) only here.
QString ToQt(std::string_view cp1251);
// Characters that 1251 lacks become "?".
std::string FromQt(const QString& text);
// A file-system path as the widgets and Qt's file functions take it, every character kept.
QString PathToQt(const std::filesystem::path& path);
// The reverse: a path Qt gave (a standard folder, an environment variable), every character kept.
std::filesystem::path PathFromQt(const QString& path);

}  // namespace vorlat
