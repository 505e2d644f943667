// The simulated clock's own promise to the tests: a step scheduled with At
// that the run never reaches fails the test instead of passing unseen.
#include <gtest/gtest-spi.h>

#include "tests/unit/app_fixture.h"

namespace {

TEST(SimClock, AStepAfterTheRunEndsFailsTheTest) {
  vcl::sim::Simulation sim;
  bool ran = false;
  sim.At(10, [&] { ran = true; });
  sim.At(5, [&] { sim.Backend().System().Quit(); });  // the run ends first
  while (sim.Backend().System().HandleMessage() == vcl::System::Handled::Dispatched) {
  }
  ASSERT_FALSE(ran);

  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter intercept(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    ExpectEveryStepRan(sim);
  }
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
  EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("{ 10 }"), std::string::npos);
}

TEST(SimClock, StepsThatRanLeaveNothing) {
  vcl::sim::Simulation sim;
  int ran = 0;
  sim.At(10, [&] { ++ran; });
  sim.At(5, [&] { ++ran; });
  while (sim.Backend().System().HandleMessage() == vcl::System::Handled::Dispatched) {
  }
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(sim.StepsNotRun(), std::vector<long long>{});
}

}  // namespace
