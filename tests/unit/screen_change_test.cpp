// The screen changes under a running window: another density (a move to
// another monitor, a new scale), new system colours. The window follows at
// once, scaled from what the layer keeps, and nothing else moves.
#include <map>
#include <vector>

#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

using fake_sensor::CountOf;
using vcl::TRect;

constexpr int kFrameW = vcl::sim::Simulation::kFrameWidth;
constexpr int kFrameH = vcl::sim::Simulation::kFrameHeight;

// One thing that happens to the window, and how it stands afterwards. The
// client area, and so the font, is the outer size less the simulation's
// fixed frame, which Windows would draw thicker at a higher density.
struct Step {
  int ppi;  // a change of density to this; 0: the user sizes the client area
  int clientWidth = 0, clientHeight = 0;
  int outerWidth = 0, outerHeight = 0;
  int labelFont =
      0;  // the rule's height: half the client height at 96 ppi, in points, at the density
};

Step Density(int ppi, int outerWidth, int outerHeight, int labelFont) {
  return {ppi, 0, 0, outerWidth, outerHeight, labelFont};
}
Step UserSizes(int width, int height, int labelFont) {
  return {0, width, height, width + kFrameW, height + kFrameH, labelFont};
}

struct ScaleCase {
  const char* name;
  int startPpi;
  std::vector<Step> steps;
};

class DensityChange : public AppTest, public ::testing::WithParamInterface<ScaleCase> {};

// The sim suggests, as the system does, the current rectangle scaled: a
// layer that took that size would drift (247 x 154 at 144 after 120,
// 331 at 192, 166 back at 96).
TEST_P(DensityChange, ScalesFromWhatTheLayerKeeps) {
  const ScaleCase& c = GetParam();
  sim.settings.MonitorPixelsPerInch = c.startPpi;
  Start();
  long long at = 10;
  for (const Step& step : c.steps) {
    sim.At(at, [this, step] {
      SCOPED_TRACE(step.ppi ? "density " + std::to_string(step.ppi)
                            : "user size " + std::to_string(step.clientHeight));
      const std::size_t paints = sim.Paints().size();
      if (step.ppi) {
        sim.ChangePixelsPerInch(step.ppi);
      } else {
        sim.UserResize(step.clientWidth, step.clientHeight);
      }
      EXPECT_EQ(sim.Bounds(sim.MainWindow()), (TRect{192, 107, step.outerWidth, step.outerHeight}));
      const TRect client = sim.ClientRect(sim.MainWindow());
      EXPECT_EQ(sim.Bounds(Form1->Label1->Handle()), client);
      // One repaint of all of it, before the change returns, in the rule's font.
      ASSERT_EQ(sim.Paints().size(), paints + 1);
      EXPECT_EQ(LastLabelPaint().Time, sim.Now());
      EXPECT_EQ(Shown(), L"Label1");
      EXPECT_EQ(LastLabelPaint().Font.Height, step.labelFont);
    });
    at += 10;
  }
  RunAndCloseAt(at);
}

// Asked first, as Windows 10 1703 on asks (WM_GETDPISCALEDSIZE), the window
// answers the size the change then gives it, so the rectangle the system
// suggests is the one the window takes: no jump of a pixel while dragged.
TEST_P(DensityChange, AnswersTheSizeItThenTakes) {
  const ScaleCase& c = GetParam();
  sim.settings.MonitorPixelsPerInch = c.startPpi;
  sim.settings.AsksOuterSize = true;
  Start();
  long long at = 10;
  for (const Step& step : c.steps) {
    sim.At(at, [this, step] {
      if (!step.ppi) return sim.UserResize(step.clientWidth, step.clientHeight);
      const TRect answer = sim.AskOuterSize(step.ppi);
      EXPECT_EQ(answer, (TRect{0, 0, step.outerWidth, step.outerHeight})) << "at " << step.ppi;
      sim.ChangePixelsPerInch(step.ppi);
      EXPECT_EQ(sim.Suggested().back(), sim.Bounds(sim.MainWindow())) << "at " << step.ppi;
    });
    at += 10;
  }
  RunAndCloseAt(at);
}

// Client areas inside the simulation's fixed frame (8 x 27 px): 157 x 75 at 96
// ppi, 198 x 101 at 120 (67 px), 240 x 126 at 144 (84 px), 322 x 177 at 192
// (117 px).
INSTANTIATE_TEST_SUITE_P(
    InTheSimsFixedFrame, DensityChange,
    ::testing::Values(
        ScaleCase{"To144AndBack", 96, {Density(144, 248, 153, -84), Density(96, 165, 102, -49)}},
        ScaleCase{"To192AndBack", 96, {Density(192, 330, 204, -117), Density(96, 165, 102, -49)}},
        ScaleCase{
            "Through120_144_192AndBack",
            96,
            {Density(120, 206, 128, -67), Density(144, 248, 153, -84), Density(192, 330, 204, -117),
             Density(120, 206, 128, -67), Density(96, 165, 102, -49)}},
        ScaleCase{"OddSize",
                  96,
                  {UserSizes(101, 33, -21), Density(120, 136, 75, -32), Density(144, 164, 90, -42),
                   Density(96, 109, 60, -21)}},
        ScaleCase{"UserSizesBetweenTwoChanges",
                  96,
                  {Density(144, 248, 153, -84), UserSizes(300, 200, -132),
                   Density(96, 205, 151, -83), Density(144, 308, 227, -132)}},
        ScaleCase{"StartedAt120",
                  120,
                  // Opened with 165 x 102 scaled, 206 x 128.
                  {Density(96, 165, 102, -49), Density(120, 206, 128, -67)}}),
    CaseName);

// One rule sizes the window at a density, the stored outer size scaled:
// started there, or arrived there from any other, it has the same size, and
// the icons drawn for that density.
const std::map<int, TRect> kStoredAt{{96, {192, 107, 165, 102}},
                                     {120, {192, 107, 206, 128}},
                                     {144, {192, 107, 248, 153}},
                                     {192, {192, 107, 330, 204}}};

class SizeAtDensity : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(SizeAtDensity, DoesNotDependOnHowTheWindowGotThere) {
  const int start = GetParam();
  sim.settings.MonitorPixelsPerInch = start;
  Start();
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), kStoredAt.at(start));
  EXPECT_EQ(sim.IconPixelsPerInch(sim.MainWindow()), start);
  long long at = 10;
  int from = start;
  for (int to : {120, 192, 96, 144, start}) {
    if (to == from) continue;
    sim.At(at, [this, from, to] {
      sim.ChangePixelsPerInch(to);
      EXPECT_EQ(sim.Bounds(sim.MainWindow()), kStoredAt.at(to)) << from << " to " << to;
      EXPECT_EQ(sim.IconPixelsPerInch(sim.MainWindow()), to) << from << " to " << to;
    });
    from = to;
    at += 10;
  }
  RunAndCloseAt(at);
}

INSTANTIATE_TEST_SUITE_P(StartedAt, SizeAtDensity, ::testing::Values(96, 120, 144, 192));

// Maximised or minimised when the density changes, the window stays so;
// restored, it has the size and fonts of one that was normal at the change.
enum class Stands { Maximized, Minimized };

struct StandingCase {
  const char* name;
  vcl::ShowCommand launch;
  Stands stands;
  TRect userSized;        // the client size the user gave first; empty: none
  std::vector<int> ppis;  // the changes while it stands so
  TRect restored;         // what a window that stayed normal got
  int restoredFont;
};

// A maximised window's label at each density: the work area less the
// simulation's fixed frame leaves a client height of 711 px, and the rule gives
// 355, 284, 237 and 178 pt: the same share of it at each.
const std::map<int, int> kMaximisedFontHeight{{96, -473}, {120, -473}, {144, -474}, {192, -475}};

class DensityWhileNotNormal : public AppTest, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(DensityWhileNotNormal, StaysAsItStandsAndRestoresAsIfNormal) {
  const StandingCase& c = GetParam();
  sim.settings.LaunchShow = c.launch;
  Start();
  const vcl::WindowHandle form = sim.MainWindow();
  const vcl::WindowHandle label = Form1->Label1->Handle();
  sim.At(10, [&] {
    if (c.userSized.Width) sim.UserResize(c.userSized.Width, c.userSized.Height);
    if (c.stands == Stands::Maximized && !sim.Maximized(form)) sim.UserMaximize();
    if (c.stands == Stands::Minimized) sim.UserMinimize();
  });
  long long at = 20;
  for (int ppi : c.ppis) {
    sim.At(at, [&, ppi] {
      SCOPED_TRACE("density " + std::to_string(ppi));
      const std::size_t paints = sim.Paints().size();
      sim.ChangePixelsPerInch(ppi);
      if (c.stands == Stands::Minimized) {
        EXPECT_TRUE(sim.Minimized(form));
        EXPECT_EQ(sim.Paints().size(), paints);  // an icon shows nothing
        return;
      }
      // Filling the monitor, the label all of it, at the rule's size there.
      EXPECT_TRUE(sim.Maximized(form));
      EXPECT_EQ(sim.Bounds(form), sim.settings.WorkArea);
      const TRect client = sim.ClientRect(form);
      EXPECT_EQ(sim.Bounds(label), client);
      ASSERT_EQ(sim.Paints().size(), paints + 1);
      EXPECT_EQ(LastLabelPaint().Font.Height, kMaximisedFontHeight.at(ppi));
      EXPECT_EQ(Shown(), L"Label1");
    });
    at += 10;
  }
  sim.At(at, [&] {
    sim.UserRestore();
    EXPECT_FALSE(sim.Maximized(form) || sim.Minimized(form));
    EXPECT_EQ(sim.Bounds(form), c.restored);
    EXPECT_EQ(sim.Bounds(label), sim.ClientRect(form));
  });
  sim.At(at + 5, [&] {
    EXPECT_EQ(Shown(), L"Label1");
    EXPECT_EQ(LastLabelPaint().Font.Height, c.restoredFont);
  });
  RunAndCloseAt(at + 10);
}

// The restored sizes and fonts are those of DensityChange's rows that end at
// the same density; a size the user gave before is the reference.
constexpr TRect kAt96{192, 107, 165, 102}, kAt144{192, 107, 248, 153}, kAt192{192, 107, 330, 204};
constexpr TRect kUser{0, 0, 300, 200}, kUserAt144{192, 107, 462, 341};
constexpr auto kAsked = vcl::ShowCommand::Default, kMax = vcl::ShowCommand::Maximized,
               kMin = vcl::ShowCommand::MinNoActive;
using Row = StandingCase;
using enum Stands;
INSTANTIATE_TEST_SUITE_P(
    InTheSimsFixedFrame, DensityWhileNotNormal,
    ::testing::Values(
        Row{"Maximised", kAsked, Maximized, {}, {144}, kAt144, -84},
        Row{"OpenedMaximised", kMax, Maximized, {}, {144}, kAt144, -84},
        Row{"MaximisedThereAndBack", kAsked, Maximized, {}, {120, 144, 192, 96}, kAt96, -49},
        Row{"UserSizedThenMaximised", kAsked, Maximized, kUser, {144}, kUserAt144, -208},
        Row{"Minimised", kAsked, Minimized, {}, {144}, kAt144, -84},
        Row{"OpenedMinimised", kMin, Minimized, {}, {192}, kAt192, -117},
        Row{"UserSizedThenMinimised", kAsked, Minimized, kUser, {144}, kUserAt144, -208}),
    CaseName);

TEST_F(AppTest, AMaximisedWindowTakesTheRectangleSuggestedThere) {
  Start();
  sim.At(10, [this] { sim.UserMaximize(); });
  sim.At(20, [this] {
    // Its frame, thicker at 144 ppi, hangs over the work area's edges.
    const TRect suggested{-4, -4, sim.settings.WorkArea.Width + 8,
                          sim.settings.WorkArea.Height + 8};
    sim.ChangePixelsPerInch(144, suggested);
    EXPECT_TRUE(sim.Maximized(sim.MainWindow()));
    EXPECT_EQ(sim.Bounds(sim.MainWindow()), suggested);
    EXPECT_EQ(sim.Bounds(Form1->Label1->Handle()), sim.ClientRect(sim.MainWindow()));
  });
  RunAndCloseAt(30);
}

TEST_F(AppTest, AChangeOfDensityGoesWhereTheSystemSuggests) {
  Start();
  sim.At(10, [this] {
    // Another monitor, and a suggested size a pixel off the proportional one.
    sim.ChangePixelsPerInch(144, {1200, 100, 247, 154});
    EXPECT_EQ(sim.Bounds(sim.MainWindow()), (TRect{1200, 100, 248, 153}));
  });
  RunAndCloseAt(20);
}

TEST_F(AppTest, NewSystemColoursRepaintTheLabelAtOnce) {
  Start({.reads = {Reads(235)}});
  sim.At(1500, [this] { sim.ChangeSystemColors(); });
  RunAndCloseAt(2500);
  std::vector<vcl::sim::PaintRecord> at;
  for (const auto& paint : sim.Paints())
    if (paint.Time == 1500) at.push_back(paint);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].Clip, at[0].Area);
  // The colours stay named: the backend reads them from the system as it paints.
  EXPECT_EQ(at[0].Background, vcl::clBtnFace);
  EXPECT_EQ(at[0].Font.Color, vcl::clWindowText);
  EXPECT_EQ(at[0].Text, L"23.5");
  EXPECT_EQ(at[0].Font.Height, -49);
}

TEST_F(AppTest, ThePollKeepsItsSpacingThroughChanges) {
  Start({.reads = {Reads(235)}});
  for (const auto& [at, ppi] : {std::pair{1500, 144}, {2500, 192}, {2600, 96}, {3999, 120}}) {
    sim.At(at, [this, to = ppi] { sim.ChangePixelsPerInch(to); });
  }
  sim.At(3200, [this] { sim.ChangeSystemColors(); });
  RunAndCloseAt(5500);
  EXPECT_EQ(ReadTimes(), (std::vector<long long>{1000, 2000, 3000, 4000, 5000}));
  EXPECT_EQ(CountOf("load_kelvra"), 1);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), (TRect{192, 107, 206, 128}));  // the last one, to 120
}

TEST_F(AppTest, ChangesDuringTheClosePauseAreNotSeen) {
  Start({.reads = {Reads(235)}});
  sim.At(2000, [this] { sim.ChangePixelsPerInch(144); });
  sim.At(2000, [this] { sim.ChangeSystemColors(); });
  RunAndCloseAt(1500);  // the pause runs from 1500 to 3500
  EXPECT_EQ(sim.SleepsAt(), std::vector<long long>{1500});
  EXPECT_EQ(sim.Now(), 3500);
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), (TRect{192, 107, 165, 102}));
  EXPECT_LE(sim.Paints().back().Time, 1500);
  // They arrive while the thread sleeps, and the run ends before they are handled.
  EXPECT_EQ(sim.TakeStepsNotRun(), (std::vector<long long>{2000, 2000}));
}

TEST_F(AppTest, AChangeDuringAPumpingReadIsAppliedThereInTheSimsFixedFrame) {
  // Like a resize, it calls no sensor operation: the window follows while the read goes on.
  Start({.reads = {Pumping(Reads(235), 500)}});
  sim.At(1200, [this] { sim.ChangePixelsPerInch(144); });
  sim.At(1300, [this] { sim.ChangeSystemColors(); });
  RunAndCloseAt(2500);
  std::vector<vcl::sim::PaintRecord> during;
  for (const auto& paint : sim.Paints())
    if (paint.Time > 1000 && paint.Time < 1500) during.push_back(paint);
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0].Time, 1200);
  EXPECT_EQ(during[0].Text, L"Label1");  // the read has not returned yet
  EXPECT_EQ(during[0].Font.Height, -84);
  EXPECT_EQ(during[1].Time, 1300);
  const auto& calls = fake_sensor::Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[1].name, "get_temp");
  EXPECT_EQ(calls[1].returned, 1500);
  EXPECT_EQ(ReadTimes(), std::vector<long long>{1000});  // as without the changes
}

// The form's font shows nowhere, but it is not left stale: after each change
// it is at the new density, as the label's is, and as creation there gives
// it (the stored 11 px at 96 ppi, scaled).
TEST_F(AppTest, TheFormsFontFollowsEachChangeOfDensity) {
  Start();
  struct Change {
    int ppi, height;
  };
  long long at = 10;
  for (const Change c : {Change{144, -17}, {192, -22}, {120, -14}, {96, -11}}) {
    sim.At(at, [this, c] {
      SCOPED_TRACE("density " + std::to_string(c.ppi));
      sim.ChangePixelsPerInch(c.ppi);
      EXPECT_EQ(Form1->Font->PixelsPerInch(), c.ppi);
      EXPECT_EQ(Form1->Label1->Font->PixelsPerInch(), c.ppi);
      EXPECT_EQ(Form1->Font->Spec(), (vcl::FontSpec{L"MS Sans Serif", c.height, vcl::clWindowText,
                                                    vcl::DefaultCharset}));
    });
    at += 10;
  }
  RunAndCloseAt(at);
}

}  // namespace
