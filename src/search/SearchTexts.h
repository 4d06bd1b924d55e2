#pragma once

#include "platform/Cp1251Literal.h"

// The Russian texts of the catalogue and share searches.
namespace vorlat::search_texts {

inline constexpr Cp1251Literal kLoading{" Загрузка в память данных ..."};
inline constexpr Cp1251Literal kOf{" из "};
inline constexpr Cp1251Literal kFound{" найдено "};

}  // namespace vorlat::search_texts
