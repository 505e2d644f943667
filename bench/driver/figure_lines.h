// The figures the driver reports, as the lines it prints ("result KEY
// VALUE"), worked out apart from the printing so that the suite can hold
// them to known rounds.
#pragma once

#include <string>
#include <vector>

namespace bench {

std::string Fixed(double value, int decimals);

// result KEY VALUE, VALUE with so many decimals.
std::string ResultLine(const std::string& key, double value, int decimals = 1);

// The thermometer's figure over the floor's, round by round, for the rounds
// where both have a finite one.
std::vector<double> RoundRatios(const std::vector<double>& thermometer,
                                const std::vector<double>& floor);

// KEY.median, .low and .high (the 95 % interval of the median) and .min and
// .max of per-round ratios, the thermometer's over the floor's.
std::vector<std::string> RatioLines(const std::string& key, const std::vector<double>& ratios);

// KEY.ratio's lines and KEY.rounds, the number of rounds compared.
std::vector<std::string> ComparisonLines(const std::string& key, const std::vector<double>& ratios);

}  // namespace bench
