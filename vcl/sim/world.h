// The simulated system's state, and what its parts share: the clock and the
// queue, the windows with their update regions, the timers, and the records.
// The core reaches it through the faces in backend.h, a test through
// Simulation (simulation.h); nothing else includes this.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "vcl/sim/records.h"
#include "vcl/sim/settings.h"

namespace vcl::sim {

inline bool IsEmpty(const TRect& r) {
  return r.Width <= 0 || r.Height <= 0;
}

// What a detached window reports to: nobody.
class NobodyListens final : public FormSink {
 public:
  void ClientSizeChanged(int, int) override {}
  void CloseRequested() override {}
  bool SessionEndAsked() override { return true; }
  void SessionEnding() override {}
  void SessionEndCancelled() override {}
  void SystemSettingChanged(std::wstring_view) override {}
  void PixelsPerInchChanged(int, const TRect&) override {}
  TRect OuterSizeAt(int, const TRect& pending) override { return pending; }
  void ColorsChanged() override {}
};

class World {
 public:
  explicit World(const Settings& s) : settings(s) {}

  struct Window {
    FormSink* form = nullptr;
    LabelSink* label = nullptr;
    WindowHandle parent = 0;
    TRect bounds;  // outer for a form, in the parent's client for a label
    TRect normal;  // a form's outer bounds when neither minimised nor maximised
    String text;
    bool visible = false;
    // The update region. Only whole windows are invalidated and a move cuts
    // the region to the new size, so it is always a rectangle at the origin.
    TRect invalid;
    bool minimized = false;
    bool maximized = false;     // kept while minimised: a restore maximises again
    int iconPixelsPerInch = 0;  // the density its icons were drawn for; 0: the class's
  };
  struct Timer {
    TimerSink* sink = nullptr;
    TimerState state;
    long long due = 0;
  };

  // The frame the simulated system draws around every form's client area:
  // the classic one at 96 ppi, fixed.
  // It is the same at every density and for every state, where Windows draws
  // its frame at the window's density and in its own metrics; a unit test
  // whose numbers follow from it says so.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;
  // Where a minimised window is, as Windows puts it: off the screen.
  static constexpr TRect kIconBounds{-32000, -32000, 160, 28};

  // A call back into the core from what stands for Windows' own frames: an
  // exception that leaves it ends the program, as one that unwinds into
  // user32 does on Windows.
  template <class F>
  static void AsThePlatform(F&& call) noexcept {
    call();
  }

  // A new window's number, or 0 when the settings say it cannot be made.
  WindowHandle NewWindow(Creation creation);
  // The window of that number, a form or a label.
  Window& WindowOf(WindowHandle handle) { return windows.at(handle); }
  const Window& WindowOf(WindowHandle handle) const { return windows.at(handle); }
  WindowHandle MainWindow() const { return forms.empty() ? 0 : forms.front(); }
  void Record(CallKind kind, std::uintptr_t handle) { calls.push_back({now, kind, handle}); }
  TRect ClientRect(WindowHandle form) const;
  bool Showing(WindowHandle handle) const;
  // Puts a form where its state says and reports it, as WM_SIZE does.
  void Place(WindowHandle form);
  // Shown or restored: every child of the form is to be painted whole.
  void ExposeChildren(WindowHandle form);
  void PaintIfInvalid(WindowHandle handle);
  void PaintAllInvalid();
  bool RunNextEvent(long long until);
  // A loop other than ours for this long; a careless one takes a posted quit,
  // a modal one leaves it and ends.
  void RunFor(unsigned milliseconds, bool takesQuit);
  // A window of the layer goes: what the test sends meanwhile is sent now,
  // as the system sends messages while DestroyWindow runs.
  void Destroying();

  const Settings& settings;
  long long now = 0;
  bool quitAsked = false;
  bool quitQueued = false;
  int quitsTaken = 0;
  bool sessionEnded = false;
  std::vector<String> sessionEndHeld;  // the reasons given, each time it was held back
  bool sessionEndHolding = false;      // held back, and not released since
  WindowHandle next = 1;               // windows and timers share the numbers
  std::map<WindowHandle, Window> windows;
  std::vector<WindowHandle> forms;
  std::map<TimerHandle, Timer> timers;
  std::multimap<long long, std::function<void()>> actions;
  std::vector<PaintRecord> paints;
  std::vector<SurfaceRecord> surface;   // of every window, in order
  std::vector<CaptionRecord> captions;  // the main form's
  std::vector<CallRecord> calls;
  std::vector<String> errorBoxes;
  std::vector<long long> sleepsAt;
  std::vector<TRect> suggested;  // with each change of density
  std::function<void()> whileDestroying;
  NobodyListens nobody;
};

}  // namespace vcl::sim
