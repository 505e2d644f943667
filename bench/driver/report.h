// What the driver prints: one line each, read by bench/run and by ctest.
//
//   result KEY VALUE      a figure for the results table
//
// and the PASS, FAIL and note lines of the shared reporter (checks.h).
#pragma once

#include <string>
#include <vector>

#include "checks.h"
#include "figure_lines.h"

namespace bench {

using test_support::Checks;
using test_support::Note;

void Result(const std::string& key, double value, int decimals = 1);

// The lines of RatioLines (figure_lines.h), printed.
void RatioResults(const std::string& key, const std::vector<double>& ratios);
void PrintResults(const std::vector<std::string>& lines);

}  // namespace bench
