#include "report.h"

#include <cstdio>

#include "text.h"

namespace bench {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Result(const std::string& key, double value, int decimals) {
  watch::PrintLine("result " + key + " " + Fixed(value, decimals));
}

}  // namespace bench
