// Each change the user can see paints the label once, and a tick stops and
// starts its timer once. The label invalidates its window for each thing
// that changed (its size, its font, the repaint the handler asks for) and
// the system merges them into one paint, as the simulated screen does: the
// paints are what the user sees, the calls what the program asks. Each
// paint reaches the screen in one copy, composed off it: no state between
// the background and the text is ever shown.
#include <functional>
#include <ostream>
#include <vector>

#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

using vcl::sim::CallKind;
using vcl::sim::SurfaceStep;

// The steps that reached the label's surface from the record's `from`th on:
// each a copy of the area its paint filled, or named by what it was.
std::vector<vcl::String> SurfaceSteps(const vcl::sim::Simulation& sim, vcl::WindowHandle label,
                                      std::size_t from) {
  std::vector<const vcl::sim::PaintRecord*> paints;
  for (const vcl::sim::PaintRecord& paint : sim.Paints())
    if (paint.Window == label) paints.push_back(&paint);
  std::vector<vcl::String> steps;
  std::size_t copies = 0;
  for (std::size_t i = 0; i < sim.Surface().size(); ++i) {
    const vcl::sim::SurfaceRecord& r = sim.Surface()[i];
    if (r.Window != label) continue;
    if (r.Step == SurfaceStep::Copy) {
      const bool ofItsPaint = copies < paints.size() && paints[copies]->Area == r.Area;
      ++copies;
      if (i >= from) steps.push_back(ofItsPaint ? L"copy" : L"copy of another area");
    } else if (i >= from) {
      steps.push_back(r.Step == SurfaceStep::Fill ? L"fill" : L"text");
    }
  }
  return steps;
}

struct Counts {
  int invalidations = 0;  // of the label: the move, the font, the repaint asked
  int moves = 0;          // of the label
  int updates = 0;        // of the label
  int timerStops = 0;
  int timerStarts = 0;
  int paints = 0;
  bool operator==(const Counts&) const = default;
  friend void PrintTo(const Counts& c, std::ostream* out) {
    *out << "{invalidate " << c.invalidations << ", move " << c.moves << ", update " << c.updates
         << ", stop " << c.timerStops << ", start " << c.timerStarts << ", paints " << c.paints
         << "}";
  }
};

struct ChangeCase {
  const char* name;
  long long at;  // the change happens between at - 100 and at + 100
  std::function<void(vcl::sim::Simulation&)> change;  // none: the tick at `at`
  Counts expected;
};

class OnePaintPerChange : public AppTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(OnePaintPerChange, CountsThePlatformCalls) {
  const ChangeCase& c = GetParam();
  // 23.5 at 1000, 24 at 2000 and every tick after.
  Start({.reads = {Reads(235), Reads(240)}});
  std::size_t callsFrom = 0, paintsFrom = 0, surfaceFrom = 0;
  Counts seen;
  std::vector<vcl::String> surface;
  sim.At(c.at - 100, [&] {
    callsFrom = sim.Calls().size();
    paintsFrom = sim.Paints().size();
    surfaceFrom = sim.Surface().size();
  });
  if (c.change) sim.At(c.at, [&] { c.change(sim); });
  sim.At(c.at + 100, [&] {
    const vcl::WindowHandle label = Form1->Label1->Handle();
    for (std::size_t i = callsFrom; i < sim.Calls().size(); ++i) {
      const vcl::sim::CallRecord& call = sim.Calls()[i];
      const bool ofLabel = call.Handle == label;
      seen.invalidations += call.Kind == CallKind::Invalidate && ofLabel;
      seen.moves += call.Kind == CallKind::MoveLabel && ofLabel;
      seen.updates += call.Kind == CallKind::Update && ofLabel;
      seen.timerStops += call.Kind == CallKind::StopTimer;
      seen.timerStarts += call.Kind == CallKind::StartTimer;
    }
    seen.paints = static_cast<int>(sim.Paints().size() - paintsFrom);
    surface = SurfaceSteps(sim, label, surfaceFrom);
  });
  RunAndCloseAt(c.at + 200);
  EXPECT_EQ(seen, c.expected);
  EXPECT_EQ(surface, std::vector<vcl::String>(seen.paints, L"copy"))
      << "what reached the label's surface: one copy per paint";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OnePaintPerChange,
    ::testing::Values(ChangeCase{"TickWithANewText", 1000, nullptr, {1, 0, 0, 1, 1, 1}},
                      ChangeCase{"TickWithTheSameText", 3000, nullptr, {0, 0, 0, 1, 1, 0}},
                      // The move, the font and the repaint each invalidate: one paint.
                      ChangeCase{"Resize",
                                 1500,
                                 [](vcl::sim::Simulation& sim) { sim.UserResize(200, 120); },
                                 {3, 1, 1, 0, 0, 1}},
                      // The same height keeps the font: the move and the repaint.
                      ChangeCase{"WiderOnly",
                                 1500,
                                 [](vcl::sim::Simulation& sim) { sim.UserResize(300, 75); },
                                 {2, 1, 1, 0, 0, 1}},
                      ChangeCase{"Density",
                                 1500,
                                 [](vcl::sim::Simulation& sim) { sim.ChangePixelsPerInch(144); },
                                 {3, 1, 1, 0, 0, 1}},
                      ChangeCase{"Colours",
                                 1500,
                                 [](vcl::sim::Simulation& sim) { sim.ChangeSystemColors(); },
                                 {1, 0, 0, 0, 0, 1}},
                      // A theme switch sends several messages; they still make one paint.
                      ChangeCase{"ColoursThreeTimes",
                                 1500,
                                 [](vcl::sim::Simulation& sim) {
                                   for (int i = 0; i < 3; ++i) sim.ChangeSystemColors();
                                 },
                                 {3, 0, 0, 0, 0, 1}}),
    CaseName);

// From the first show on, through a restore and a maximise, every paint of
// the label reaches the screen as one copy of all it filled.
TEST_F(AppTest, EveryPaintReachesTheScreenInOneCopy) {
  Start({.reads = {Reads(235), Reads(240)}});
  sim.At(1500, [this] { sim.UserMinimize(); });
  sim.At(1600, [this] { sim.UserRestore(); });
  sim.At(2500, [this] { sim.UserMaximize(); });
  RunAndCloseAt(3500);
  const vcl::WindowHandle label = Form1->Label1->Handle();
  std::size_t paints = 0;
  for (const vcl::sim::PaintRecord& paint : sim.Paints()) paints += paint.Window == label;
  EXPECT_GE(paints, 4u) << "the show, two readings, the restore and the maximise";
  EXPECT_EQ(SurfaceSteps(sim, label, 0), std::vector<vcl::String>(paints, L"copy"));
}

// The label keeps no copy of what is to be painted: the system's update
// region is the one record. Emptied behind the program's back (another
// program's ValidateRect, a WM_PAINT that DefWindowProc took), the reading
// it was for never shows, and the next one still does.
TEST_F(AppTest, ALabelValidatedBehindItsBackShowsTheNextReading) {
  // 23.5 read slowly at 1000, so that the validation comes before its paint; 24 at 2050.
  Start({.reads = {Reads(235, 50), Reads(240)}});
  sim.At(1020, [this] { sim.ValidateWindow(Form1->Label1->Handle()); });
  const std::vector<vcl::String>& shown = WatchLabel({1500, 2500});
  RunAndCloseAt(3000);
  EXPECT_EQ(shown, (std::vector<vcl::String>{L"Label1 [the window holds 23.5]", L"24"}));
}

}  // namespace
