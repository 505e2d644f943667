// Start-up and the close sequence of the Reading window.
#include "app/start_up.h"
#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

using fake_sensor::CountOf;
using vcl::sim::Creation;

// A window the program cannot make ends the run before the sensor is
// opened: creation builds every window before FormCreate runs.
struct CreationCase {
  const char* name;
  Creation form;
  Creation label;
  const wchar_t* box;  // what the error box says
};

class WindowNotMade : public AppTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(WindowNotMade, ShowsTheErrorAndEndsWithoutPolling) {
  sim.settings.FormWindows = GetParam().form;
  sim.settings.LabelWindows = GetParam().label;
  fake_sensor::Install({}, sim);
  EXPECT_EQ(RunProgram(sim.Backend()), 1);
  EXPECT_EQ(sim.ErrorBoxes(), std::vector<vcl::String>{GetParam().box});
  EXPECT_TRUE(fake_sensor::Calls().empty());  // neither opened nor read
  EXPECT_TRUE(sim.Timers().empty());
  EXPECT_EQ(sim.MainWindow(), 0u);  // the form's window, if made, is gone again
  EXPECT_EQ(Form1, nullptr);        // and the form, if made
  EXPECT_FALSE(sim.Quitted());      // the loop never ran
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowNotMade,
    ::testing::Values(CreationCase{"FormRefused", Creation::Refused, Creation::Succeeds,
                                   L"Cannot create the form's window"},
                      CreationCase{"LabelRefused", Creation::Succeeds, Creation::Refused,
                                   L"Cannot create the label's window"},
                      // What no handler raises reaches the entry point's catch all the same.
                      CreationCase{"FormOutOfMemory", Creation::OutOfMemory, Creation::Succeeds,
                                   L"std::bad_alloc"},
                      CreationCase{"LabelOutOfMemory", Creation::Succeeds, Creation::OutOfMemory,
                                   L"std::bad_alloc"}),
    CaseName);

// A timer that cannot be armed fails after the open: the fault is shown, the
// window stays, and its close releases the sensor.
TEST_F(AppTest, ATimerThatCannotBeArmedLeavesTheWindowAndTheRelease) {
  sim.settings.TimersFail = true;
  fake_sensor::Install({}, sim);
  sim.At(10, [this] { EXPECT_TRUE(sim.Visible(sim.MainWindow())); });
  sim.At(1500, [this] { sim.UserClose(); });
  EXPECT_EQ(RunProgram(sim.Backend()), 0);
  EXPECT_EQ(sim.ErrorBoxes(), std::vector<vcl::String>{L"Not enough timers available"});
  EXPECT_EQ(CountOf("load_kelvra"), 1);
  EXPECT_EQ(CountOf("get_temp"), 0);
  EXPECT_EQ(fake_sensor::Calls().back().name, "unload_kelvra");
}

// The run ends with the application freeing the form: Form1 then says so,
// rather than point at what was freed.
TEST_F(AppTest, Form1IsNullOnceTheRunHasFreedIt) {
  fake_sensor::Install({}, sim);
  sim.At(10, [] { EXPECT_NE(Form1, nullptr); });
  sim.At(20, [this] { sim.UserClose(); });
  EXPECT_EQ(RunProgram(sim.Backend()), 0);
  EXPECT_EQ(Form1, nullptr);
}

TEST_F(AppTest, WindowIsShownOnlyWhenTheLoopRuns) {
  Start();
  EXPECT_FALSE(sim.Visible(sim.MainWindow()));
  sim.At(10, [this] { EXPECT_TRUE(sim.Visible(sim.MainWindow())); });
  RunAndCloseAt(20);
}

TEST_F(AppTest, ReleaseTitleIsDrawnBeforeThePauseAndHeldThroughIt) {
  Start();
  RunAndCloseAt(1500);
  ASSERT_EQ(sim.SleepsAt().size(), 1u);
  ASSERT_FALSE(sim.Captions().empty());
  EXPECT_EQ(sim.Captions().back().Caption, L"un load Ok");
  EXPECT_LE(sim.Captions().back().Time, sim.SleepsAt()[0]);
  EXPECT_EQ(sim.Now(), 1500 + 1 + 2000 - 1);  // the pause is the close's last work
  EXPECT_TRUE(sim.Quitted());
}

TEST_F(AppTest, FailedReleaseLeavesTheTitleThroughThePause) {
  Start({.unload = {0}});
  RunAndCloseAt(1500);
  EXPECT_EQ(Title(), L"load Ok");
  EXPECT_EQ(sim.SleepsAt().size(), 1u);
  EXPECT_TRUE(sim.Quitted());
}

TEST_F(AppTest, CloseRightAfterStartTakesNoReading) {
  Start();
  RunAndCloseAt(0);
  EXPECT_EQ(CountOf("get_temp"), 0);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(Title(), L"un load Ok");
}

// A quit the program did not post ends nothing: the readings go on, and the
// user's close later runs the release once, its title and the pause.
TEST_F(AppTest, AQuitTheProgramDidNotPostIsDropped) {
  Start({.reads = {Reads(235)}});
  sim.At(1500, [this] { sim.PostForeignQuit(); });
  RunAndCloseAt(3500);
  EXPECT_EQ(CountOf("get_temp"), 3);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(fake_sensor::Calls().back().name, "unload_kelvra");
  EXPECT_EQ(Title(), L"un load Ok");
  EXPECT_EQ(sim.SleepsAt(), std::vector<long long>{3500});
}

TEST_F(AppTest, ASecondCloseDuringThePauseIsIgnored) {
  Start();
  sim.At(1500, [this] { sim.UserClose(); });
  sim.At(2500, [this] { sim.UserClose(); });  // the first close is in its pause until 3500
  vcl::Application->Run();
  // The pause blocks the only thread, so the second close waits in the
  // queue, and the application ends before it is taken.
  EXPECT_EQ(sim.TakeStepsNotRun(), std::vector<long long>{2500});
  sim.UserClose();  // delivered all the same, it starts nothing
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(sim.SleepsAt(), std::vector<long long>{1500});
}

// Windows ends the session while the program polls: the close sequence runs
// in full before Windows ends the process, and once only.
TEST_F(AppTest, EndOfTheSessionRunsTheCloseSequenceBeforeTheProcessEnds) {
  Start({.reads = {Reads(235)}});
  sim.At(2500, [this] { sim.EndSession(); });
  vcl::Application->Run();
  ASSERT_TRUE(sim.SessionEnded());
  EXPECT_EQ(CountOf("get_temp"), 2);
  EXPECT_EQ(fake_sensor::Calls().back().name, "unload_kelvra");
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(Title(), L"un load Ok");
  EXPECT_EQ(sim.SleepsAt(), std::vector<long long>{2500});
  EXPECT_EQ(sim.Now(), 4500);  // the pause ran before the process was ended
}

// Asked inside the release's own loop, the end of the session is held back:
// the release finishes, then its pause, and the program ends by itself.
TEST_F(AppTest, EndOfTheSessionAfterTheUsersCloseRunsNothingAgain) {
  Start({.unload = Pumping({1}, 1000)});
  sim.At(1500, [this] { sim.UserClose(); });
  sim.At(2000, [this] { EXPECT_FALSE(sim.EndSession()); });
  vcl::Application->Run();
  EXPECT_FALSE(sim.SessionEnded());
  // Held back for the reason the program gives, in its words.
  EXPECT_EQ(sim.SessionEndHeld(), std::vector<vcl::String>{L"Finishing a call into the sensor "
                                                           L"library, then releasing it"});
  EXPECT_TRUE(sim.EndSession());  // and once more after the sequence, as the window goes
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(sim.SleepsAt(), std::vector<long long>{2500});
  EXPECT_EQ(sim.Now(), 4500);
}

TEST_F(AppTest, FaultInOpenIsShownAndTheWindowStillShows) {
  Start({.load = Faults()});
  ASSERT_EQ(sim.ErrorBoxes().size(), 1u);
  EXPECT_NE(sim.ErrorBoxes()[0].find(L"Access violation"), vcl::String::npos);
  EXPECT_FALSE(sim.TimerRunning());
  sim.At(10, [this] { EXPECT_TRUE(sim.Visible(sim.MainWindow())); });
  // The handler did not get as far as a title: the stored one stays.
  sim.At(2000, [this] {
    EXPECT_EQ(Title(), L"Form1");
    EXPECT_EQ(Shown(), L"Label1");
  });
  RunAndCloseAt(2500);
  EXPECT_EQ(CountOf("get_temp"), 0);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
}

TEST_F(AppTest, FaultInReleaseIsShownThenTheSequenceGoesOn) {
  Start({.unload = Faults()});
  RunAndCloseAt(1500);
  ASSERT_EQ(sim.ErrorBoxes().size(), 1u);
  EXPECT_EQ(Title(), L"load Ok");
  EXPECT_EQ(sim.SleepsAt().size(), 1u);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_TRUE(sim.Quitted());
}

TEST_F(AppTest, NoTickReachesThePollWhileTheReleasesErrorBoxIsUp) {
  // The box's own loop runs the poll's ticks; the close has begun, so they go nowhere.
  Start({.unload = Faults(), .reads = {Reads(235)}});
  sim.settings.ErrorBoxStaysMs = 3000;
  RunAndCloseAt(1500);
  EXPECT_EQ(ReadTimes(), std::vector<long long>{1000});
  EXPECT_EQ(fake_sensor::Calls().back().name, "unload_kelvra");
  EXPECT_EQ(sim.SleepsAt(), std::vector<long long>{4500});
}

TEST_F(AppTest, NoSensorCallFollowsTheRelease) {
  // Close just before a tick falls due, so the tick is due during the pause.
  Start({.reads = {Reads(235)}});
  RunAndCloseAt(1999);
  ASSERT_EQ(fake_sensor::Calls().back().name, "unload_kelvra");
  EXPECT_EQ(CountOf("get_temp"), 1);
  EXPECT_GT(sim.Now(), 2000);  // the tick's time passed during the pause
}

}  // namespace
