#include "report.h"

#include <cstdio>

#include "stats.h"
#include "text.h"

namespace bench {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Result(const std::string& key, double value, int decimals) {
  test_support::PrintLine("result " + key + " " + Fixed(value, decimals));
}

void RatioResults(const std::string& key, const std::vector<double>& ratios) {
  const MedianInterval ratio = BootstrapMedian(ratios);
  Result(key + ".median", ratio.median, 3);
  Result(key + ".low", ratio.low, 3);
  Result(key + ".high", ratio.high, 3);
  Result(key + ".min", Percentile(ratios, 0), 3);
  Result(key + ".max", Percentile(ratios, 100), 3);
}

}  // namespace bench
