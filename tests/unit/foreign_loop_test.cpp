// A sensor library that runs a message loop of its own inside a call: what
// that loop dispatches to us must wait for the call or be dropped, and the run
// must still end when the window has closed.

#include <algorithm>

#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"
#include "vcl/mxcsr.h"
#include "vcl/x87.h"

namespace {

using fake_sensor::CountOf;

// Each call starts only once the one before it has returned.
void ExpectNoOverlap() {
  const auto& calls = fake_sensor::Calls();
  for (std::size_t i = 1; i < calls.size(); ++i) {
    EXPECT_GE(calls[i].time, calls[i - 1].returned)
        << calls[i].name << " at " << calls[i].time << " ran inside " << calls[i - 1].name
        << " from " << calls[i - 1].time;
  }
}

struct CloseCase {
  const char* name;
  fake_sensor::Script script;
  std::vector<long long> closes;
  long long unloadAt;  // once the call the close arrived in has returned
  int reads;
  long long endsAt;  // the pause's end
  // Windows asks to end the session instead: it is held back, with a
  // reason, and the program ends by itself.
  bool sessionEnds = false;
};

class CloseInsideACall : public AppTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseInsideACall, RunsOnceAfterTheCallHasReturned) {
  const CloseCase& c = GetParam();
  for (long long at : c.closes) {
    sim.At(at, [this, &c] {
      if (c.sessionEnds)
        EXPECT_FALSE(sim.EndSession()) << "the end of the session is held back";
      else
        sim.UserClose();
    });
  }
  Start(c.script);
  vcl::Application->Run();
  EXPECT_FALSE(sim.SessionEnded());
  EXPECT_EQ(sim.SessionEndHeld().size(), c.sessionEnds ? c.closes.size() : 0u);
  for (const auto& reason : sim.SessionEndHeld()) EXPECT_FALSE(reason.empty());

  const auto& calls = fake_sensor::Calls();
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().name, "unload_kelvra");
  EXPECT_EQ(calls.back().time, c.unloadAt);
  EXPECT_EQ(CountOf("get_temp"), c.reads);
  ExpectNoOverlap();
  EXPECT_EQ(Title(), L"un load Ok");
  EXPECT_EQ(sim.SleepsAt(), std::vector<long long>{c.endsAt - 2000});
  EXPECT_EQ(sim.Now(), c.endsAt);  // and not at the simulation's give-up time
}

fake_sensor::Script LoadPumps(unsigned ms) {
  return {.load = Pumping({1}, ms), .reads = {Reads(235)}};
}

fake_sensor::Script ReadPumps(unsigned ms) {
  return {.reads = {Pumping(Reads(235), ms)}};
}

fake_sensor::Script UnloadPumps(unsigned ms) {
  return {.unload = Pumping({1}, ms), .reads = {Reads(235)}};
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CloseInsideACall,
    ::testing::Values(
        CloseCase{"DuringTheOpen", LoadPumps(500), {200}, 500, 0, 2500},
        CloseCase{"TwiceDuringARead", ReadPumps(500), {1100, 1300}, 1500, 1, 3500},
        CloseCase{"AgainDuringTheRelease", UnloadPumps(500), {1200, 1400}, 1200, 1, 3700},
        CloseCase{"SessionEndDuringTheOpen", LoadPumps(500), {200}, 500, 0, 2500, true},
        CloseCase{"SessionEndTwiceDuringARead", ReadPumps(500), {1100, 1300}, 1500, 1, 3500, true}),
    CaseName);

// The end of the session held back inside a read, then called off (the user
// cancelled, or another program refused): the program goes on reading with
// the hold taken back, and only the user's close releases the sensor. A
// close the user asked for in the same call still runs after it.
struct CancelledCase {
  const char* name;
  bool userClosesToo;
  int reads;
  long long unloadAt;
};

class SessionEndCancelledInARead : public AppTest,
                                   public ::testing::WithParamInterface<CancelledCase> {};

TEST_P(SessionEndCancelledInARead, GoesOnUnlessTheUserClosed) {
  const CancelledCase& c = GetParam();
  Start(ReadPumps(500));  // reads at 1000, 2500, 4000, each pumping 500 ms
  sim.At(1100, [this] { EXPECT_FALSE(sim.EndSessionThenCancel()); });
  if (c.userClosesToo) sim.At(1300, [this] { sim.UserClose(); });
  RunAndCloseAt(3200);
  // With the user's close the program ended first.
  if (c.userClosesToo) EXPECT_EQ(sim.TakeStepsNotRun(), std::vector<long long>{3200});
  EXPECT_EQ(sim.SessionEndHeld().size(), 1u);
  EXPECT_FALSE(sim.SessionEndHolding()) << "the hold is taken back";
  EXPECT_EQ(CountOf("get_temp"), c.reads);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(fake_sensor::Calls().back().time, c.unloadAt);
  EXPECT_EQ(Title(), L"un load Ok");
  ExpectNoOverlap();
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionEndCancelledInARead,
                         ::testing::Values(CancelledCase{"Alone", false, 2, 3200},
                                           CancelledCase{"WithTheUsersClose", true, 1, 1500}),
                         CaseName);

TEST_F(AppTest, TicksDuringAPumpingReleaseNeverReachThePoll) {
  Start(UnloadPumps(3000));
  RunAndCloseAt(1500);
  EXPECT_TRUE(sim.TimerRunning());  // the poll stayed armed: three ticks fell due in the release
  EXPECT_EQ(ReadTimes(), std::vector<long long>{1000});
  EXPECT_EQ(fake_sensor::Calls().back().name, "unload_kelvra");
  ExpectNoOverlap();
  EXPECT_EQ(sim.Now(), 1500 + 3000 + 2000);
}

TEST_F(AppTest, ATickDuringAPumpingOpenWaitsAFullPeriod) {
  // Armed inside the open, so that a tick falls due at 1100 while it still runs.
  sim.At(100, [] { Form1->Timer1->Enabled = true; });
  Start(LoadPumps(1500));
  RunAndCloseAt(2500);
  EXPECT_EQ(ReadTimes(), std::vector<long long>{2100});
  ExpectNoOverlap();
}

TEST_F(AppTest, AQuitTakenByTheLibrarysLoopStillEndsTheRun) {
  Start(ReadPumps(500));
  sim.At(1200, [] { vcl::Application->Terminate(); });
  vcl::Application->Run();
  EXPECT_EQ(sim.QuitsTaken(), 1);
  EXPECT_EQ(sim.Now(), 1500);  // right after the tick that made the call
  EXPECT_EQ(CountOf("get_temp"), 1);
}

class ResizeInARead : public AppTest {
 protected:
  // The read pumps from 1000 to 1500; the user resizes the window at 1200.
  // The paint that follows, inside the read's loop (null if none).
  const vcl::sim::PaintRecord* PaintDuring(const fake_sensor::Answer& read) {
    Start({.reads = {read}});
    sim.At(1200, [this] { sim.UserResize(157, 150); });
    RunAndCloseAt(2500);
    const auto& paints = sim.Paints();
    const auto during =
        std::find_if(paints.begin(), paints.end(), [](const auto& p) { return p.Time == 1200; });
    return during == paints.end() ? nullptr : &*during;
  }
};

TEST_F(ResizeInARead, RunsAtOnce) {
  // It calls no sensor operation, so it need not wait: the font follows the
  // window while the read goes on.
  const vcl::sim::PaintRecord* during = PaintDuring(Pumping(Reads(235), 500));
  ASSERT_NE(during, nullptr);
  EXPECT_EQ(during->Text, L"Label1");  // the read has not returned yet
  EXPECT_EQ(during->Font.Height, -100);
  ExpectNoOverlap();
}

// A library that sets its own floating-point state before its loop: what
// the loop runs of ours (here the resize's paint) runs under the program's,
// and the library finds its own back after it.
TEST_F(ResizeInARead, RunsUnderTheProgramsFloatingPointState) {
  fake_sensor::Answer read = Pumping(Reads(235), 500);
  read.loopX87 = 0x007F;    // single precision
  read.loopMxcsr = 0x9FC0;  // flush-to-zero and denormals-are-zero
  const vcl::sim::PaintRecord* during = PaintDuring(read);
  ASSERT_NE(during, nullptr);
  EXPECT_EQ(during->X87Control, vcl::kFpuControl);
  EXPECT_EQ(during->Mxcsr, vcl::kMxcsr);
  const auto& calls = fake_sensor::Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[1].name, "get_temp");
  EXPECT_TRUE(calls[1].loopStateKept) << "the library finds its own state after the paint";
}

// A library whose loop runs in MMX state: the paint gets an empty x87 stack,
// and the library its eight registers back as they were.
TEST_F(ResizeInARead, RunsOnAnEmptyX87StackAndGivesTheLibrarysRegistersBack) {
  fake_sensor::Answer read = Pumping(Reads(235), 500);
  read.loopMmx = true;
  const vcl::sim::PaintRecord* during = PaintDuring(read);
  ASSERT_NE(during, nullptr);
  EXPECT_EQ(during->X87Tags, 0xFFFF) << "every x87 register empty for the paint";
  EXPECT_EQ(during->X87Control, vcl::kFpuControl);
  const auto& calls = fake_sensor::Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_TRUE(calls[1].loopStateKept) << "the library finds its registers after the paint";
}

}  // namespace
