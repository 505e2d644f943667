// What the driver prints: one line each, read by bench/run and by ctest.
//
//   result KEY VALUE      a figure for the results table
//
// and the PASS, FAIL and note lines of the shared reporter (checks.h).
#pragma once

#include <string>
#include <vector>

#include "checks.h"

namespace bench {

using test_support::Checks;
using test_support::Note;

std::string Fixed(double value, int decimals);

void Result(const std::string& key, double value, int decimals = 1);

// KEY.median, .low and .high (the 95 % interval of the median) and .min and
// .max of per-round ratios, the thermometer's over the floor's.
void RatioResults(const std::string& key, const std::vector<double>& ratios);

}  // namespace bench
