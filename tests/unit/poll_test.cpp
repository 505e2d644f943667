// The poll: one reading a period, its text, and the faults of a tick.
#include <algorithm>
#include <functional>

#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

using fake_sensor::CountOf;

struct SpacingCase {
  const char* name;
  unsigned readMs;
  std::vector<long long> starts;
};

class ReadSpacing : public AppTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(ReadSpacing, ReadingsStartAPeriodAfterThePreviousReadEnds) {
  Start({.reads = {Reads(235, GetParam().readMs)}});
  RunAndCloseAt(GetParam().starts.back() + 500);
  EXPECT_EQ(ReadTimes(), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadSpacing,
                         ::testing::Values(SpacingCase{"Instant", 0, {1000, 2000, 3000, 4000}},
                                           SpacingCase{
                                               "Takes300ms", 300, {1000, 2300, 3600, 4900}}),
                         CaseName);

// A library whose header gives the reading another width: the reading is
// the first 16 bits of what it wrote, and a call that writes nothing reads 0,
// whatever an earlier call wrote.
fake_sensor::Answer Writing(unsigned bits, std::uint16_t raw, std::uint64_t above = 0) {
  fake_sensor::Answer answer = Reads(raw);
  answer.writesBits = bits;
  answer.wideRaw = above;
  return answer;
}

TEST_F(AppTest, ReadingIsTheFirst16BitsOfWhatTheLibraryWrote) {
  Start({.reads = {Writing(32, 235, 0x1), Writing(64, 65535, 0xFFFF'FFFF'FFFF), Writing(0, 999),
                   Writing(16, 1), Writing(0, 999)}});
  auto& seen = WatchLabel({1500, 2500, 3500, 4500, 5500});
  RunAndCloseAt(5600);
  EXPECT_EQ(seen, (std::vector<vcl::String>{L"23.5", L"6553.5", L"0", L"0.1", L"0"}));
}

TEST_F(AppTest, FailedReadLeavesTheLastReading) {
  Start({.reads = {Reads(235), Fails(0), Reads(241)}});
  auto& seen = WatchLabel({500, 1500, 2500, 3500});
  RunAndCloseAt(3600);
  EXPECT_EQ(seen, (std::vector<vcl::String>{L"Label1", L"23.5", L"23.5", L"24.1"}));
}

TEST_F(AppTest, ReadsThatAlwaysFailKeepTheInitialText) {
  Start({.reads = {Fails(0), Fails(2), Fails(255)}});
  RunAndCloseAt(10'500);
  EXPECT_EQ(CountOf("get_temp"), 10);
  EXPECT_EQ(Shown(), L"Label1");
  EXPECT_EQ(sim.Captions().front().Caption, L"load Ok");
  EXPECT_TRUE(sim.ErrorBoxes().empty());
}

TEST_F(AppTest, FaultInATickIsShownAndStopsThePoll) {
  Start({.reads = {Reads(235), Faults()}});
  auto& seen = WatchLabel({5000});
  RunAndCloseAt(6000);
  EXPECT_EQ(CountOf("get_temp"), 2);
  ASSERT_EQ(sim.ErrorBoxes().size(), 1u);
  EXPECT_NE(sim.ErrorBoxes()[0].find(L"Access violation"), vcl::String::npos);
  EXPECT_EQ(seen, (std::vector<vcl::String>{L"23.5"}));
  EXPECT_EQ(sim.Captions().back().Caption, L"un load Ok");  // the loop carried on to the close
}

// What the system calls with, failing inside our handler: the simulation,
// as Windows, ends the program when an exception leaves our code for its
// frames, so the box shows that nothing did. The poll goes on.
struct PlatformFaultCase {
  const char* name;
  std::function<void(vcl::sim::Simulation&)> fails;
};

class FaultInAMessage : public AppTest, public ::testing::WithParamInterface<PlatformFaultCase> {};

TEST_P(FaultInAMessage, IsShownInTheErrorBox) {
  Start({.reads = {Reads(235)}});
  sim.At(1500, [this] { GetParam().fails(sim); });
  sim.At(1600, [this] { sim.settings.PaintFails = sim.settings.LocaleFails = false; });
  RunAndCloseAt(3000);
  ASSERT_EQ(sim.ErrorBoxes().size(), 1u);
  EXPECT_NE(sim.ErrorBoxes()[0].find(L"bad_alloc"), vcl::String::npos) << sim.ErrorBoxes()[0];
  EXPECT_EQ(CountOf("get_temp"), 2);
  EXPECT_EQ(Title(), L"un load Ok");  // the loop carried on to the close
}

INSTANTIATE_TEST_SUITE_P(Messages, FaultInAMessage,
                         ::testing::Values(PlatformFaultCase{"Paint",
                                                             [](vcl::sim::Simulation& sim) {
                                                               sim.settings.PaintFails = true;
                                                               sim.UserResize(157, 150);
                                                             }},
                                           PlatformFaultCase{"SettingsChange",
                                                             [](vcl::sim::Simulation& sim) {
                                                               sim.settings.LocaleFails = true;
                                                               sim.ChangeDecimalSeparator(L",");
                                                             }}),
                         CaseName);

struct NoTimerCase {
  const char* name;
  long long failFrom;  // when the system runs out of timers; -1: from the start
  int reads;
};

class NoTimerLeft : public AppTest, public ::testing::WithParamInterface<NoTimerCase> {};

TEST_P(NoTimerLeft, IsShownAndThePollStaysStopped) {
  sim.settings.TimersFail = GetParam().failFrom < 0;
  if (GetParam().failFrom >= 0)
    sim.At(GetParam().failFrom, [this] { sim.settings.TimersFail = true; });
  Start({.reads = {Reads(235)}});
  RunAndCloseAt(5000);
  ASSERT_EQ(sim.ErrorBoxes().size(), 1u);
  EXPECT_EQ(sim.ErrorBoxes()[0], L"Not enough timers available");
  EXPECT_EQ(CountOf("get_temp"), GetParam().reads);
  EXPECT_FALSE(sim.TimerRunning());
  EXPECT_EQ(sim.Captions().front().Caption, L"load Ok");
}

INSTANTIATE_TEST_SUITE_P(Moments, NoTimerLeft,
                         ::testing::Values(NoTimerCase{"WhenArmedAtStartUp", -1, 0},
                                           NoTimerCase{"WhenReArmedAfterARead", 500, 1}),
                         CaseName);

// The user sizes the window while a read blocks the thread: the size comes
// before the new reading's paint, which must then reach the whole label at
// its new size, not the part that was marked before the move.
TEST_F(AppTest, AResizeBeforeANewReadingIsPaintedGetsAllOfTheLabelPainted) {
  Start({.reads = {Reads(235, 300)}});
  sim.At(1100, [this] { sim.UserResize(200, 120); });
  auto& seen = WatchLabel({1500});
  RunAndCloseAt(1600);
  EXPECT_EQ(seen, (std::vector<vcl::String>{L"23.5"}));
  EXPECT_EQ(LastLabelPaint().Font.Height, -80);  // 60 pt
  const auto paints = std::count_if(sim.Paints().begin(), sim.Paints().end(),
                                    [](const auto& paint) { return paint.Time > 1000; });
  EXPECT_EQ(paints, 1);  // once, at the new size
}

// A new separator shows on the reading shown at once: whether the next
// reading comes, fails, or never comes because a fault stopped the poll.
struct SeparatorCase {
  const char* name;
  std::deque<fake_sensor::Answer> reads;
};

class SeparatorChange : public AppTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorChange, ShowsOnTheLastReadingAtOnce) {
  Start({.reads = GetParam().reads});
  auto& seen = WatchLabel({1500, 1701, 2500, 2701, 3701, 4500});
  sim.At(1700, [this] { sim.ChangeDecimalSeparator(L","); });
  sim.At(2700, [this] { sim.ChangeDecimalSeparator(L";", L"Policy"); });  // not the locale
  sim.At(3700, [this] { sim.ChangeDecimalSeparator(L"", L""); });         // none given
  RunAndCloseAt(4600);
  EXPECT_EQ(seen, (std::vector<vcl::String>{L"23.5", L"23,5", L"23,5", L"23,5", L"23.5", L"23.5"}));
}

INSTANTIATE_TEST_SUITE_P(Reads, SeparatorChange,
                         ::testing::Values(SeparatorCase{"ReadsGoOn", {Reads(235)}},
                                           SeparatorCase{"ReadsFail", {Reads(235), Fails(0)}},
                                           SeparatorCase{"AFaultStoppedThePoll",
                                                         {Reads(235), Faults()}}),
                         CaseName);

TEST_F(AppTest, SeparatorIsReadAtStart) {
  sim.settings.DecimalSeparator = L",";
  Start({.reads = {Reads(65535)}});
  auto& seen = WatchLabel({1500});
  RunAndCloseAt(1600);
  EXPECT_EQ(seen, (std::vector<vcl::String>{L"6553,5"}));
}

}  // namespace
