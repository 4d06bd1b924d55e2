#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <tuple>

#include "platform/Progress.h"

using namespace vorlat;
using std::chrono::milliseconds;

TEST(TimeLeftTest, EstimatesFromTheRateSoFarOnceTheWorkHasRunTwoSeconds) {
    constexpr std::uint64_t kTerabyte = std::uint64_t{1} << 40;
    const std::array<std::tuple<long, std::uint64_t, std::uint64_t, std::optional<std::string>>, 10>
        cases = {{
            {1999, 1, 2, std::nullopt},  // too early to say
            {2000, 1, 2, "0:02"},
            {2000, 0, 10, std::nullopt},   // no rate yet
            {5000, 10, 10, std::nullopt},  // done
            {5000, 11, 10, std::nullopt},  // past the total: nothing left to estimate
            {4000, 1, 50, "3:16"},
            {3000, 2, 5, "0:05"},                    // 4.5 s: a second begun is shown
            {2500, 3, 4, "0:01"},                    // under a second left is still time left
            {60000, 1, 61, "60:00"},                 // an hour stays in minutes
            {2000, 1, kTerabyte, "36650387592:30"},  // a count of bytes times milliseconds
        }};
    for (const auto& [elapsed, done, total, expected] : cases)
        EXPECT_EQ(TimeLeft(milliseconds(elapsed), done, total), expected)
            << elapsed << " ms, " << done << " of " << total;
}
