// The bench's statistics (bench/driver/stats.h) on small sets whose answers
// are worked out by hand: every figure of the results table and every
// interval comes from these four functions.
#include <cmath>
#include <vector>

#include "stats.h"
#include "table.h"

namespace {

using bench::BootstrapMedian;
using bench::Mean;
using bench::Percentile;
using bench::Spacings;

struct PercentileCase {
  const char* name;
  std::vector<double> samples;
  double p;
  double want;
};

class PercentileTest : public testing::TestWithParam<PercentileCase> {};

TEST_P(PercentileTest, InterpolatesBetweenTheNearestRanks) {
  const PercentileCase& c = GetParam();
  EXPECT_DOUBLE_EQ(Percentile(c.samples, c.p), c.want);
}

// Five samples have ranks 0..4 at p = 0, 25, 50, 75, 100; the order they
// come in plays no part.
INSTANTIATE_TEST_SUITE_P(Stats, PercentileTest,
                         testing::Values(PercentileCase{"lowest", {5, 1, 4, 2, 3}, 0, 1},
                                         PercentileCase{"median_of_odd", {5, 1, 4, 2, 3}, 50, 3},
                                         PercentileCase{"highest", {5, 1, 4, 2, 3}, 100, 5},
                                         PercentileCase{"on_a_rank", {5, 1, 4, 2, 3}, 25, 2},
                                         // Rank 0.4: 1 and 2 weighted 0.6 and 0.4.
                                         PercentileCase{"between_ranks", {5, 1, 4, 2, 3}, 10, 1.4},
                                         // Rank 3.8 of 0, 10, 20, 30, 70: 30 + 0.8 × 40.
                                         PercentileCase{
                                             "between_uneven_ranks", {70, 0, 30, 10, 20}, 95, 62},
                                         PercentileCase{"median_of_even", {20, 10, 40, 30}, 50, 25},
                                         PercentileCase{"quarter_of_two", {10, 20}, 75, 17.5},
                                         PercentileCase{"one_sample", {7}, 95, 7}),
                         CaseName);

struct MeanCase {
  const char* name;
  std::vector<double> samples;
  double want;
};

class MeanTest : public testing::TestWithParam<MeanCase> {};

TEST_P(MeanTest, IsTheSumOverTheCount) {
  EXPECT_DOUBLE_EQ(Mean(GetParam().samples), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Stats, MeanTest,
                         testing::Values(MeanCase{"four", {1, 2, 3, 4}, 2.5},
                                         MeanCase{"one", {5}, 5},
                                         MeanCase{"around_zero", {-3, 1, 2}, 0},
                                         MeanCase{"skewed", {1, 1, 1, 9}, 3}),
                         CaseName);

TEST(Stats, NoSamplesHaveNoPercentileNorMean) {
  EXPECT_TRUE(std::isnan(Percentile({}, 50)));
  EXPECT_TRUE(std::isnan(Mean({})));
}

struct SpacingsCase {
  const char* name;
  std::vector<double> times;
  std::vector<double> want;
};

class SpacingsTest : public testing::TestWithParam<SpacingsCase> {};

TEST_P(SpacingsTest, AreEachTimeLessTheOneBefore) {
  EXPECT_EQ(Spacings(GetParam().times), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Stats, SpacingsTest,
    testing::Values(SpacingsCase{"uneven", {0, 1000, 2500, 2600}, {1000, 1500, 100}},
                    SpacingsCase{"from_late", {5000, 6001, 7003}, {1001, 1002}},
                    SpacingsCase{"two", {10, 15}, {5}}, SpacingsCase{"one", {10}, {}},
                    SpacingsCase{"none", {}, {}}),
    CaseName);

struct IntervalCase {
  const char* name;
  std::vector<double> rounds;
  double median, low, high;
  double tolerance;  // of the interval's ends
};

// Values 1 to n, one each: a resample's median is the middle of n draws from
// them, whose count below any value is binomial, so the median spreads with
// a standard deviation of √n / 2 around (n + 1) / 2. For n = 401 that is
// 10.01, and the 95 % interval is 201 ∓ 1.96 × 10.01: 181.4 to 220.6. A 90 %
// interval (1.645 × 10.01) ends 3.1 inside each, past the tolerance of 1.5.
std::vector<double> OneToN(int n) {
  std::vector<double> values;
  for (int i = n; i >= 1; --i) values.push_back(i);
  return values;
}

class IntervalTest : public testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalTest, IsTheMiddle95PercentOfResampledMedians) {
  const IntervalCase& c = GetParam();
  const bench::MedianInterval got = BootstrapMedian(c.rounds);
  EXPECT_DOUBLE_EQ(got.median, c.median);
  EXPECT_NEAR(got.low, c.low, c.tolerance);
  EXPECT_NEAR(got.high, c.high, c.tolerance);
}

// Two values: a resample of two is both low (¼), one of each (½) or both
// high (¼), so its median is 1, 2 or 3, and each end holds more than 2.5 %.
// Three: a resample's median is the lowest where two draws of three are
// (7/27), and so the highest: the interval spans them, around the middle one.
INSTANTIATE_TEST_SUITE_P(
    Stats, IntervalTest,
    testing::Values(IntervalCase{"all_equal", {2.5, 2.5, 2.5, 2.5, 2.5}, 2.5, 2.5, 2.5, 0},
                    IntervalCase{"one_round", {1.25}, 1.25, 1.25, 1.25, 0},
                    IntervalCase{"two_values", {3, 1}, 2, 1, 3, 0},
                    IntervalCase{"skewed_three", {9, 1, 2}, 2, 1, 9, 0},
                    IntervalCase{"known_spread", OneToN(401), 201, 181.38, 220.62, 1.5}),
    CaseName);

TEST(Stats, TheSameRoundsGiveTheSameInterval) {
  const std::vector<double> rounds{0.9, 1.1, 1.0, 1.3, 0.8, 1.2, 1.05};
  const bench::MedianInterval first = BootstrapMedian(rounds), again = BootstrapMedian(rounds);
  EXPECT_EQ(first.low, again.low);
  EXPECT_EQ(first.high, again.high);
}

}  // namespace
