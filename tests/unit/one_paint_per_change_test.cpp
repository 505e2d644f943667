// Each change the user can see asks the platform once: one invalidation of
// the label and one paint, and a tick one stop and one start of its timer.
// The simulated screen merges invalidations as a real one does, so the
// paints alone could not show a doubled call: the calls are counted.
#include <functional>
#include <ostream>

#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

using vcl::sim::CallKind;

struct Counts {
  int invalidations = 0;  // of the label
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
  std::size_t callsFrom = 0, paintsFrom = 0;
  Counts seen;
  sim.At(c.at - 100, [&] {
    callsFrom = sim.Calls().size();
    paintsFrom = sim.Paints().size();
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
  });
  RunAndCloseAt(c.at + 200);
  EXPECT_EQ(seen, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OnePaintPerChange,
    ::testing::Values(ChangeCase{"TickWithANewText", 1000, nullptr, {1, 0, 0, 1, 1, 1}},
                      ChangeCase{"TickWithTheSameText", 3000, nullptr, {0, 0, 0, 1, 1, 0}},
                      ChangeCase{"Resize",
                                 1500,
                                 [](vcl::sim::Simulation& sim) { sim.UserResize(200, 120); },
                                 {1, 1, 1, 0, 0, 1}},
                      ChangeCase{"WiderOnly",
                                 1500,
                                 [](vcl::sim::Simulation& sim) { sim.UserResize(300, 75); },
                                 {1, 1, 1, 0, 0, 1}},
                      ChangeCase{"Density",
                                 1500,
                                 [](vcl::sim::Simulation& sim) { sim.ChangePixelsPerInch(144); },
                                 {1, 1, 1, 0, 0, 1}},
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
                                 {1, 0, 0, 0, 0, 1}}),
    CaseName);

}  // namespace
