// Runs the real program (the application, Form1, its handlers) on the
// simulated backend against the scripted sensor.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/reading_window.h"
#include "tests/unit/fake_sensor.h"
#include "vcl/sim/simulation.h"

// A step that never ran checked nothing: the run ended before it. Fails the
// running test, naming the steps' times.
inline void ExpectEveryStepRan(const vcl::sim::Simulation& sim) {
  EXPECT_EQ(sim.StepsNotRun(), std::vector<long long>{}) << "steps of the test that never ran";
}

// What a label shows the user now, as the simulated screen was asked to
// show it: the text of its last paint. Anything that would make the screen
// differ from that text is named after it in brackets: a paint that did not
// reach the whole window at its present size, a paint still to come, a
// window that holds another text for a screen reader.
inline vcl::String ShownOn(const vcl::sim::Simulation& sim, vcl::WindowHandle label) {
  const auto size = [](const vcl::TRect& r) {
    return std::to_wstring(r.Width) + L"x" + std::to_wstring(r.Height);
  };
  const vcl::sim::PaintRecord* paint = sim.LastPaint(label);
  if (!paint) return L"[never painted]";
  vcl::String shown = paint->Text;
  const vcl::TRect bounds = sim.Bounds(label);
  const vcl::TRect whole{0, 0, bounds.Width, bounds.Height};
  if (paint->Clip != whole)
    shown += L" [painted " + size(paint->Clip) + L" of " + size(whole) + L"]";
  if (paint->Area != whole)
    shown += L" [filled " + size(paint->Area) + L" of " + size(whole) + L"]";
  if (sim.PaintPending(label)) shown += L" [a paint still to come]";
  if (sim.Caption(label) != paint->Text)
    shown += L" [the window holds " + sim.Caption(label) + L"]";
  return shown;
}

class AppTest : public ::testing::Test {
 protected:
  // Start-up as the entry point does it, up to (not into) the loop.
  void Start(const fake_sensor::Script& script = {}) {
    fake_sensor::Install(script, sim);
    app = std::make_unique<vcl::TApplication>(sim.Backend());
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
  }

  // Runs the loop with the user closing the window at `closeAt`.
  void RunAndCloseAt(long long closeAt) {
    sim.At(closeAt, [this] { sim.UserClose(); });
    vcl::Application->Run();
  }

  // What Form1's label shows (see ShownOn).
  vcl::String Shown() const { return ShownOn(sim, Form1->Label1->Handle()); }
  const vcl::sim::PaintRecord& LastLabelPaint() const {
    const vcl::sim::PaintRecord* paint = sim.LastPaint(Form1->Label1->Handle());
    if (!paint) throw std::logic_error("the label was never painted");
    return *paint;
  }

  // What the label shows at each of these moments of the run.
  std::vector<vcl::String>& WatchLabel(std::initializer_list<long long> times) {
    for (long long t : times) {
      sim.At(t, [this] { seen.push_back(Shown()); });
    }
    return seen;
  }

  std::vector<long long> ReadTimes() const {
    std::vector<long long> times;
    for (const auto& call : fake_sensor::Calls()) {
      if (call.name == "get_temp") times.push_back(call.time);
    }
    return times;
  }

  vcl::String Title() const { return sim.Caption(sim.MainWindow()); }

  void TearDown() override {
    ExpectEveryStepRan(sim);
    app.reset();  // and with it Form1
    vcl::FormatSettings = {};
  }

  vcl::sim::Simulation sim;
  std::unique_ptr<vcl::TApplication> app;
  std::vector<vcl::String> seen;
};

inline fake_sensor::Answer Reads(std::uint16_t raw, unsigned takesMs = 0) {
  return {1, raw, takesMs, false};
}
inline fake_sensor::Answer Fails(std::uint8_t status = 0) {
  return {status, 0, 0, false};
}
inline fake_sensor::Answer Faults() {
  return {0, 0, 0, true};
}
// The same answer from a call that first runs the thread's events for `ms`,
// as a library with a window of its own does.
inline fake_sensor::Answer Pumping(fake_sensor::Answer answer, unsigned ms) {
  answer.pumpsMs = ms;
  return answer;
}
