// The bench's rounds of ticks (bench/driver/tick_rounds.h) on a made-up
// series of readings, and the ratio lines it reports (figure_lines.h) for
// known rounds: a round must hold whole bursts, never a part of one, and
// start after the warm-up; a ratio is the thermometer's over the floor's.
#include <cmath>
#include <string>
#include <vector>

#include "figure_lines.h"
#include "stats.h"
#include "table.h"
#include "tick_rounds.h"

namespace {

using bench::Sample;

constexpr double kFirstTick = 2050;
constexpr double kBurstTail = 150;  // the second part of each burst, after its tick

// Ticks a second apart from kFirstTick. Tick k brings a burst of k + 1 sleeps
// and k + 1 quarter milliseconds of CPU at once, and 10 sleeps more
// kBurstTail ms later; readings every 100 ms from 37 ms, a phase no tick has.
// So a round of ticks 3r, 3r + 1 and 3r + 2 holds 9r + 6 + 30 sleeps.
bench::Sampled MadeUp(int ticks) {
  bench::Sampled series;
  for (int k = 0; k < ticks; ++k) series.ticks.push_back(kFirstTick + 1000 * k);
  for (double at = 37; at < kFirstTick + 1000 * ticks; at += 100) {
    Sample s{at, 0, 0};
    for (int k = 0; k < ticks; ++k) {
      const double tick = series.ticks[k];
      if (tick <= at) s.sleeps += k + 1, s.cpu_ms += (k + 1) * 0.25;
      if (tick + kBurstTail <= at) s.sleeps += 10;
    }
    series.samples.push_back(s);
  }
  return series;
}

// The readings from..to taken out.
void Drop(bench::Sampled& series, double from, double to) {
  std::erase_if(series.samples, [&](const Sample& s) { return s.ms > from && s.ms < to; });
}

TEST(BenchRounds, EachRoundCountsItsThreeTicksWholeFromQuietToQuiet) {
  const bench::Rounds sleeps = CountRounds(MadeUp(10), &Sample::sleeps);
  EXPECT_EQ(sleeps.amount, (std::vector<double>{36, 45, 54}));
  EXPECT_EQ(sleeps.ms, (std::vector<double>{3000, 3000, 3000}));
  EXPECT_EQ(sleeps.counted, 3);
  EXPECT_EQ(sleeps.total, 135);
  EXPECT_EQ(sleeps.total_ms, 9000);
  const bench::Rounds cpu = CountRounds(MadeUp(10), &Sample::cpu_ms);
  EXPECT_EQ(cpu.amount, (std::vector<double>{1.5, 3.75, 6}));
}

TEST(BenchRounds, ARoundWithNoReadingInTheQuietHasNoFigureNotAPart) {
  bench::Sampled series = MadeUp(10);
  const double tick3 = series.ticks[3];
  // Before tick 3, only a reading inside tick 2's burst, before its tail.
  Drop(series, series.ticks[2] + 100, tick3);
  const bench::Rounds rounds = CountRounds(series, &Sample::sleeps);
  ASSERT_EQ(rounds.amount.size(), 3u);
  EXPECT_TRUE(std::isnan(rounds.amount[0])) << rounds.amount[0];
  EXPECT_TRUE(std::isnan(rounds.amount[1])) << rounds.amount[1];
  EXPECT_EQ(rounds.amount[2], 54);
  // Kept in place, so that round 2 is the same ticks for every program.
  EXPECT_EQ(rounds.ms, (std::vector<double>{3000, 3000, 3000}));
  EXPECT_EQ(rounds.counted, 1);
  EXPECT_EQ(rounds.total, 54);
  EXPECT_EQ(rounds.total_ms, 3000);
}

TEST(BenchRounds, ReadingsTooCloseBeforeATickAreNotItsQuiet) {
  bench::Sampled series = MadeUp(10);
  // The readings left before tick 3 are the last 300 ms: the tick's burst may
  // have started, on a clock read a little apart.
  Drop(series, series.ticks[2] + 50, series.ticks[3] - 299);
  const bench::Rounds rounds = CountRounds(series, &Sample::sleeps);
  EXPECT_TRUE(std::isnan(rounds.amount[0]));
  EXPECT_EQ(rounds.amount[2], 54);
}

TEST(BenchRounds, FiguresPerTickAndPerSecondAreOverTheCountedRounds) {
  bench::Rounds rounds;
  rounds.amount = {30, NAN, 60};
  rounds.ms = {3000, 3000, 2000};
  rounds.counted = 2;
  rounds.total = 90;
  rounds.total_ms = 5000;
  EXPECT_EQ(rounds.PerTick(), 15);
  EXPECT_EQ(rounds.PerSecond(), 18);
  const std::vector<double> each = rounds.EachPerSecond();
  ASSERT_EQ(each.size(), 3u);
  EXPECT_EQ(each[0], 10);
  EXPECT_TRUE(std::isnan(each[1]));
  EXPECT_EQ(each[2], 30);
}

TEST(BenchRounds, TheWarmUpIsLeftOutAndTheRoundsTakeTheirTicks) {
  const std::vector<double> logged{500, 1500, 2000, 2500, 3500, 4500, 5500, 6500, 7500, 8500};
  // Two rounds: seven ticks, the last one ending the second round.
  EXPECT_EQ(bench::TicksAfterWarmUp(logged, 2000, 2),
            (std::vector<double>{2500, 3500, 4500, 5500, 6500, 7500, 8500}));
  EXPECT_EQ(bench::TicksAfterWarmUp(logged, 2000, 1),
            (std::vector<double>{2500, 3500, 4500, 5500}));
  EXPECT_EQ(bench::TicksAfterWarmUp(logged, 8000, 1), (std::vector<double>{8500}));
}

TEST(BenchRounds, ABurstOfSleepsIsOneTickFromItsFirstReading) {
  const bench::Sampled series = MadeUp(6);
  // Each burst shows at the first reading after its tick; its tail, at the
  // next, is the same burst. The warm-up ends inside the second burst.
  EXPECT_EQ(bench::BurstStarts(series.samples, 0),
            (std::vector<double>{2137, 3137, 4137, 5137, 6137, 7137}));
  EXPECT_EQ(bench::BurstStarts(series.samples, 3140),
            (std::vector<double>{4137, 5137, 6137, 7137}));
}

TEST(BenchReport, RatiosAreTheThermometersOverTheFloorsWhereBothHaveOne) {
  const std::vector<double> thermometer{3, 1, NAN, 4, 2};
  const std::vector<double> floor{1.5, 2, 1, 0, 4};
  EXPECT_EQ(bench::RoundRatios(thermometer, floor), (std::vector<double>{2, 0.5, 0.5}));
  // Only the rounds both have.
  EXPECT_EQ(bench::RoundRatios({2, 6, 8}, {1, 2}), (std::vector<double>{2, 3}));
}

// 21 rounds, the thermometer's 1 to 21 against the floor's 2, with a round
// the thermometer has no figure for and one the floor counted nothing in:
// ratios 0.5 to 10.5, the median 5.5.
TEST(BenchReport, ReportsTheMedianItsIntervalTheRangeAndTheRoundsOfTheRatios) {
  std::vector<double> thermometer{NAN, 7}, floor{2, 0};
  for (int k = 21; k >= 1; --k) thermometer.push_back(k), floor.push_back(2);
  const std::vector<double> ratios = bench::RoundRatios(thermometer, floor);
  const bench::MedianInterval interval = bench::BootstrapMedian(ratios);
  // Resampled medians of 1..21 spread by √21 / 2 = 2.3 ranks: 95 % of them
  // within 4.5 ranks of the middle, 2.25 in ratio.
  EXPECT_NEAR(interval.low, 5.5 - 2.25, 0.75);
  EXPECT_NEAR(interval.high, 5.5 + 2.25, 0.75);
  EXPECT_EQ(
      bench::ComparisonLines("cpu", ratios),
      (std::vector<std::string>{
          "result cpu.ratio.median 5.500", "result cpu.ratio.low " + bench::Fixed(interval.low, 3),
          "result cpu.ratio.high " + bench::Fixed(interval.high, 3), "result cpu.ratio.min 0.500",
          "result cpu.ratio.max 10.500", "result cpu.rounds 21"}));
}

TEST(BenchReport, AFigureHasTheDecimalsAskedRoundedToNearest) {
  EXPECT_EQ(bench::ResultLine("start.floor.median_ms", 119.66),
            "result start.floor.median_ms 119.7");
  EXPECT_EQ(bench::ResultLine("resize.rounds", 480, 0), "result resize.rounds 480");
  EXPECT_EQ(bench::ResultLine("cpu.ratio.low", 0.97049, 3), "result cpu.ratio.low 0.970");
}

}  // namespace
