#pragma once

#include <random>
#include <string>

namespace vorlat::bench {

// A random 24-byte Tiger root, as the clients' databases store them.
inline std::string RandomTigerRoot(std::mt19937_64& random) {
    std::string root(24, '\0');
    for (char& c : root) c = static_cast<char>(random());
    return root;
}

}  // namespace vorlat::bench
