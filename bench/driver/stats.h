// Order statistics of a set of samples.
#pragma once

#include <vector>

namespace bench {

// The p-th percentile (0..100), interpolated between the nearest ranks.
double Percentile(std::vector<double> samples, double p);
inline double Median(const std::vector<double>& samples) {
  return Percentile(samples, 50);
}
double Mean(const std::vector<double>& samples);

// Differences between neighbours: the spacing of a series of times.
std::vector<double> Spacings(const std::vector<double>& times);

// The median of a set of per-round figures, and the 95 % interval of that
// median from resampling the rounds (a fixed seed: the same rounds always
// give the same interval).
struct MedianInterval {
  double median = 0;
  double low = 0;
  double high = 0;
};
MedianInterval BootstrapMedian(const std::vector<double>& rounds);

}  // namespace bench
