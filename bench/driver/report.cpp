#include "report.h"

#include "text.h"

namespace bench {

void Result(const std::string& key, double value, int decimals) {
  test_support::PrintLine(ResultLine(key, value, decimals));
}

void RatioResults(const std::string& key, const std::vector<double>& ratios) {
  PrintResults(RatioLines(key, ratios));
}

void PrintResults(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) test_support::PrintLine(line);
}

}  // namespace bench
