// MulDiv, which turns points into pixels and scales every size with density:
// rounded to the nearest, halves away from zero, and -1 where the system's
// own answers -1.
#include "vcl/mul_div.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MulDiv, RoundsAndFailsAsTheSystemDoes) {
  const struct {
    int a, b, c, expected;
  } rows[] = {
      {37, 96, 72, 49},          // 48.67
      {1, 1, 2, 1},              // a half goes up
      {-19, 144, 96, -29},       // and away from zero below it
      {5, 7, -2, -18},           // a negative divisor: -17.5
      {-5, 7, -2, 18},           // both negative
      {3, 4, 0, -1},             // no divisor
      {INT_MAX, 2, 1, -1},       // too large for an int
      {INT_MIN, 2, 1, -1},       // too small
      {INT_MAX, 2, 2, INT_MAX},  // large on the way, fits at the end
  };
  for (const auto& r : rows) {
    EXPECT_EQ(vcl::MulDiv(r.a, r.b, r.c), r.expected) << r.a << " * " << r.b << " / " << r.c;
  }
}

}  // namespace
