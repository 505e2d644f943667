// Whatever x87 state the sensor library leaves, at load or after a call, the
// program computes its readings in its own.
#include "guard/x87.h"

#include "guard/guard.h"
#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"
#include "vcl/mxcsr.h"

namespace {

constexpr std::uint16_t kSinglePrecision = 0x007F;
constexpr std::uint32_t kFlushToZero = 0x9FC0;  // and denormals-are-zero

class X87Test : public AppTest {
 protected:
  void TearDown() override {
    vcl::SetX87Control(vcl::kFpuControl);
    vcl::SetMxcsr(vcl::kMxcsr);
    AppTest::TearDown();
  }

  static fake_sensor::Answer LeavingSingle(fake_sensor::Answer answer) {
    answer.leavesX87 = kSinglePrecision;
    return answer;
  }
};

TEST_F(X87Test, ReadingsFollowTheRuleWhateverPrecisionTheLibraryLeaves) {
  vcl::SetX87Control(kSinglePrecision);  // as the library's own start-up code might
  Start({.load = LeavingSingle({1}),
         .unload = LeavingSingle({1}),
         .reads = {LeavingSingle(Reads(1)), LeavingSingle(Reads(65535)),
                   LeavingSingle(Reads(12345))}});
  auto& seen = WatchLabel({1500, 2500, 3500});
  RunAndCloseAt(3600);
  EXPECT_EQ(seen, (std::vector<vcl::String>{L"0.1", L"6553.5", L"1234.5"}));
  EXPECT_EQ(vcl::X87Control(), vcl::kFpuControl);
}

// MXCSR too, as a library's start-up code might have left it; where the
// system runs no SSE code, the program leaves it alone.
TEST_F(X87Test, TheStartSetsTheProgramsMxcsr) {
  vcl::SetMxcsr(kFlushToZero);
  Start();
  EXPECT_EQ(vcl::Mxcsr(), vcl::kMxcsr);
}

TEST_F(X87Test, WithoutSseTheStartLeavesMxcsrAlone) {
  sim.settings.Sse = false;
  vcl::SetMxcsr(kFlushToZero);
  Start();
  EXPECT_EQ(vcl::Mxcsr(), kFlushToZero);
}

TEST_F(X87Test, AFaultingCallLeavesTheProgramsStateToo) {
  Start({.reads = {LeavingSingle(Faults())}});
  RunAndCloseAt(1500);
  EXPECT_EQ(sim.ErrorBoxes().size(), 1u);
  EXPECT_EQ(vcl::X87Control(), vcl::kFpuControl);
}

// A library that leaves flush-to-zero behind, as it returns or as it faults:
// every paint after a call runs in the program's MXCSR again.
TEST_F(X87Test, EveryCallGivesTheProgramsMxcsrBack) {
  const auto leaving = [](fake_sensor::Answer answer) {
    answer.leavesMxcsr = kFlushToZero;
    return answer;
  };
  Start({.load = leaving({1}),
         .unload = leaving({1}),
         .reads = {leaving(Reads(1)), leaving(Reads(235)), leaving(Faults())}});
  RunAndCloseAt(3600);
  EXPECT_EQ(sim.ErrorBoxes().size(), 1u);
  ASSERT_FALSE(sim.Paints().empty());
  for (const auto& paint : sim.Paints()) EXPECT_EQ(paint.Mxcsr, vcl::kMxcsr) << paint.Time;
  EXPECT_EQ(vcl::Mxcsr(), vcl::kMxcsr);
}

// The tag word: two bits a register, 11 for an empty one.
std::uint16_t X87Tags() {
  std::uint16_t environment[14];  // the 32-bit protected-mode layout, 28 bytes
  asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment));
  return environment[4];
}

struct StackHabit {
  const char* name;
  bool mmx;
  unsigned values;
};

class X87StackTest : public X87Test, public ::testing::WithParamInterface<StackHabit> {
 protected:
  void TearDown() override {
    guard::ResetX87(vcl::kFpuControl);  // whatever the test left, the next one starts clean
    X87Test::TearDown();
  }

  static fake_sensor::Answer Leaving(fake_sensor::Answer answer) {
    answer.leavesMmx = GetParam().mmx;
    answer.leavesValues = GetParam().values;
    return answer;
  }
};

TEST_P(X87StackTest, RegistersLeftInUseAreFreedAfterEveryCall) {
  Start({.load = Leaving({1}),
         .unload = Leaving({1}),
         .reads = {Leaving(Reads(1)), Leaving(Reads(65535)), Leaving(Reads(235))}});
  auto& seen = WatchLabel({1500, 2500, 3500});
  RunAndCloseAt(3600);
  EXPECT_EQ(seen, (std::vector<vcl::String>{L"0.1", L"6553.5", L"23.5"}));
  EXPECT_EQ(X87Tags(), 0xFFFF) << "every register empty after the release";
  EXPECT_EQ(vcl::X87Control(), vcl::kFpuControl);
}

INSTANTIATE_TEST_SUITE_P(Habits, X87StackTest,
                         ::testing::Values(StackHabit{"mmx", true, 0},
                                           StackHabit{"three_values", false, 3},
                                           StackHabit{"eight_values", false, 8}),
                         CaseName);

}  // namespace
