#pragma once

#include <algorithm>
#include <vector>

namespace vorlat::bench {

// The middle of the measured values (the upper one of an even count): one slow round of a
// noisy machine does not move it.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace vorlat::bench
