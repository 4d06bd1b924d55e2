#pragma once

#include <QString>

namespace vorlat {

// The help shown on the magnet tab: how the program hands a found file to the DC client, then
// a short guide to magnet links in general.
QString MagnetHelpHtml();

}  // namespace vorlat
