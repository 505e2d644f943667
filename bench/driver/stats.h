// Order statistics of a set of samples.
#pragma once

#include <vector>

namespace bench {

// The p-th percentile (0..100), interpolated between the nearest ranks.
double Percentile(std::vector<double> samples, double p);
inline double Median(const std::vector<double>& samples) {
  return Percentile(samples, 50);
}

// Differences between neighbours: the spacing of a series of times.
std::vector<double> Spacings(const std::vector<double>& times);

}  // namespace bench
