#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vorlat {

// Text crosses between the widgets (UTF-16) and the core (code page 1251) only here.
QString ToQt(std::string_view cp1251);
// Characters that 1251 lacks become "?".
std::string FromQt(const QString& text);

}  // namespace vorlat
