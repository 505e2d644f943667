#include "figure_lines.h"

#include <cmath>
#include <cstdio>

#include "stats.h"

namespace bench {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ResultLine(const std::string& key, double value, int decimals) {
  return "result " + key + " " + Fixed(value, decimals);
}

std::vector<double> RoundRatios(const std::vector<double>& thermometer,
                                const std::vector<double>& floor) {
  std::vector<double> ratios;
  for (std::size_t k = 0; k < thermometer.size() && k < floor.size(); ++k) {
    const double ratio = thermometer[k] / floor[k];
    if (std::isfinite(ratio)) ratios.push_back(ratio);
  }
  return ratios;
}

std::vector<std::string> RatioLines(const std::string& key, const std::vector<double>& ratios) {
  const MedianInterval ratio = BootstrapMedian(ratios);
  return {ResultLine(key + ".median", ratio.median, 3), ResultLine(key + ".low", ratio.low, 3),
          ResultLine(key + ".high", ratio.high, 3),
          ResultLine(key + ".min", Percentile(ratios, 0), 3),
          ResultLine(key + ".max", Percentile(ratios, 100), 3)};
}

std::vector<std::string> ComparisonLines(const std::string& key,
                                         const std::vector<double>& ratios) {
  std::vector<std::string> lines = RatioLines(key + ".ratio", ratios);
  lines.push_back(ResultLine(key + ".rounds", static_cast<double>(ratios.size()), 0));
  return lines;
}

}  // namespace bench
