#pragma once

#include "platform/Cp1251Literal.h"

// The Russian texts of the catalogue commands (the download list and the catalogue load).
namespace vorlat::catalog_texts {

inline constexpr Cp1251Literal kNoNeededFields{"Нет нужных полей в файле *.csv! "};    // + path
inline constexpr Cp1251Literal kFileNotUtf8{"Файл не в кодировке UTF-8, пропущен: "};  // + path
inline constexpr Cp1251Literal kTotalSize{"общий размер загрузки"};  // + the total
inline constexpr Cp1251Literal kStopped{"Остановлено: файл списка не изменён"};
inline constexpr Cp1251Literal kTooFewFieldsInLine{"Не хватает полей в строке "};  // + number
inline constexpr Cp1251Literal kOfFile{" файла "};                                 // + path

}  // namespace vorlat::catalog_texts
