#include "stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace bench {

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return NAN;
  std::sort(samples.begin(), samples.end());
  const double rank = p / 100.0 * static_cast<double>(samples.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(rank));
  const std::size_t above = std::min(below + 1, samples.size() - 1);
  const double weight = rank - static_cast<double>(below);
  return samples[below] * (1 - weight) + samples[above] * weight;
}

double Mean(const std::vector<double>& samples) {
  if (samples.empty()) return NAN;
  return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

std::vector<double> Spacings(const std::vector<double>& times) {
  std::vector<double> out;
  for (std::size_t i = 1; i < times.size(); ++i) out.push_back(times[i] - times[i - 1]);
  return out;
}

MedianInterval BootstrapMedian(const std::vector<double>& rounds) {
  MedianInterval result;
  result.median = Median(rounds);
  if (rounds.size() < 2) {
    result.low = result.high = result.median;
    return result;
  }
  constexpr int kResamples = 2000;
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> pick(0, rounds.size() - 1);
  std::vector<double> medians, sample(rounds.size());
  medians.reserve(kResamples);
  for (int i = 0; i < kResamples; ++i) {
    for (double& value : sample) value = rounds[pick(random)];
    medians.push_back(Median(sample));
  }
  result.low = Percentile(medians, 2.5);
  result.high = Percentile(medians, 97.5);
  return result;
}

}  // namespace bench
