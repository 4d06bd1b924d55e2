#pragma once

#include <stdexcept>
#include <string>

namespace vorlat {

// An error a command does not handle itself. The message is 1251 text, as the user sees it in
// the standard error box.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vorlat
