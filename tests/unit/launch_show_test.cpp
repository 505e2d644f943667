// The first window opens as its launcher asked (a shortcut's "Run" field,
// `start /min`): where it is, what it paints first, the poll and the close.

#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

using fake_sensor::CountOf;
using vcl::ShowCommand;

constexpr vcl::TRect kStored{192, 107, 165, 102};
constexpr vcl::TRect kStoredClient{0, 0, 157, 75};
constexpr int kStoredRuleHeight = -49;  // 37 pt, for the 75 px client height
// The simulated work area less the simulation's fixed frame is a 1016 x 711
// client area (Windows puts a maximised window's borders off the screen): 355 pt.
constexpr vcl::TRect kMaximizedClient{0, 0, 1016, 711};
constexpr int kMaximizedRuleHeight = -473;

enum class Opens { Normal, Maximized, Minimized, Hidden };

struct LaunchCase {
  const char* name;
  ShowCommand asked;
  Opens opens;
};

class OpensAsAsked : public AppTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(OpensAsAsked, PlacementPaintsPollAndClose) {
  const LaunchCase& c = GetParam();
  sim.settings.LaunchShow = c.asked;
  Start({.reads = {Reads(235)}});
  const vcl::WindowHandle form = sim.MainWindow();
  sim.At(10, [&] {
    EXPECT_EQ(sim.Visible(form), c.opens != Opens::Hidden);
    EXPECT_EQ(sim.Minimized(form), c.opens == Opens::Minimized);
    EXPECT_EQ(sim.Maximized(form), c.opens == Opens::Maximized);
    if (c.opens == Opens::Normal) {
      EXPECT_EQ(sim.Bounds(form), kStored);
    }
    if (c.opens == Opens::Maximized) {
      EXPECT_EQ(sim.Bounds(form), sim.settings.WorkArea);
    }
  });
  RunAndCloseAt(3500);

  // Shown or not, it polls as usual, and the close runs in full.
  EXPECT_EQ(CountOf("get_temp"), 3);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(Title(), L"un load Ok");
  EXPECT_EQ(sim.SleepsAt().size(), 1u);
  EXPECT_TRUE(sim.Quitted());
  if (c.opens == Opens::Minimized || c.opens == Opens::Hidden) {
    EXPECT_TRUE(sim.Paints().empty());
    return;
  }
  // Every paint, the first one too, at the rule's size for the shown height.
  const bool maximized = c.opens == Opens::Maximized;
  ASSERT_FALSE(sim.Paints().empty());
  EXPECT_EQ(sim.Paints().front().Text, L"Label1");
  for (const vcl::sim::PaintRecord& paint : sim.Paints()) {
    EXPECT_EQ(paint.Font.Height, maximized ? kMaximizedRuleHeight : kStoredRuleHeight)
        << paint.Time;
    EXPECT_EQ(paint.Area, maximized ? kMaximizedClient : kStoredClient) << paint.Time;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OpensAsAsked,
    ::testing::Values(LaunchCase{"NothingAsked", ShowCommand::Default, Opens::Normal},
                      LaunchCase{"Normal", ShowCommand::Normal, Opens::Normal},
                      LaunchCase{"NoActivate", ShowCommand::NoActivate, Opens::Normal},
                      LaunchCase{"Maximized", ShowCommand::Maximized, Opens::Maximized},
                      LaunchCase{"Minimized", ShowCommand::Minimized, Opens::Minimized},
                      LaunchCase{"MinNoActive", ShowCommand::MinNoActive, Opens::Minimized},
                      LaunchCase{"Hide", ShowCommand::Hide, Opens::Hidden}),
    CaseName);

TEST_F(AppTest, MaximizedRestoresToTheStoredPlaceAtTheRulesSize) {
  sim.settings.LaunchShow = ShowCommand::Maximized;
  Start({.reads = {Reads(235)}});
  std::size_t before = 0;
  sim.At(1500, [&] {
    before = sim.Paints().size();
    sim.UserRestore();
    EXPECT_EQ(sim.Bounds(sim.MainWindow()), kStored);
  });
  RunAndCloseAt(1600);
  ASSERT_GT(sim.Paints().size(), before);
  const vcl::sim::PaintRecord& first = sim.Paints()[before];
  EXPECT_EQ(first.Text, L"23.5");
  EXPECT_EQ(first.Font.Height, kStoredRuleHeight);
  EXPECT_EQ(first.Area, kStoredClient);
}

// Readings go on while it is minimised; none of them paints until the
// restore, whose first paint has the latest at the rule's size. Minimised
// again, the taskbar's Close runs the usual close.
TEST_F(AppTest, MinimizedPollsThenRestoresWithTheLatestReading) {
  sim.settings.LaunchShow = ShowCommand::MinNoActive;
  Start({.reads = {Reads(235), Reads(240)}});
  sim.At(2500, [&] {
    EXPECT_TRUE(sim.Paints().empty());
    EXPECT_EQ(sim.Caption(Form1->Label1->Handle()), L"24");  // as a screen reader reads it
    sim.UserRestore();
    EXPECT_EQ(sim.Bounds(sim.MainWindow()), kStored);
  });
  std::size_t paints = 0;
  sim.At(2600, [&] {
    ASSERT_FALSE(sim.Paints().empty());
    const vcl::sim::PaintRecord& first = sim.Paints().front();
    EXPECT_EQ(first.Text, L"24");
    EXPECT_EQ(first.Font.Height, kStoredRuleHeight);
    EXPECT_EQ(first.Area, kStoredClient);
    sim.UserMinimize();
    paints = sim.Paints().size();
  });
  RunAndCloseAt(4200);
  EXPECT_EQ(sim.Paints().size(), paints);  // nothing drawn while minimised
  EXPECT_EQ(CountOf("get_temp"), 4);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(Title(), L"un load Ok");
  EXPECT_TRUE(sim.ErrorBoxes().empty());
  EXPECT_TRUE(sim.Quitted());
}

}  // namespace
