// The simulated backend as the core sees it: one class per part of the seam,
// each in the file named for it, over the one simulated system (world.h).
// Where it stands in for Windows it does what Windows does; a test drives
// and reads it through Simulation (simulation.h), never through these.
#pragma once

#include "vcl/backend.h"
#include "vcl/sim/world.h"

namespace vcl::sim {

// form_windows.cpp
class SimFormWindows final : public FormWindows {
 public:
  explicit SimFormWindows(World& world) : world_(world) {}
  WindowHandle Create(const FormParams& params, FormSink& sink) override;
  void Show(WindowHandle form, ShowCommand command) override;
  void SetTitle(WindowHandle form, const String& title) override;
  TRect ClientRect(WindowHandle form) override { return world_.ClientRect(form); }
  TRect Bounds(WindowHandle form) override { return world_.WindowOf(form).bounds; }
  void SetBounds(WindowHandle form, const TRect& bounds) override;
  FormPlacement Placement(WindowHandle form) override;
  void SetRestoredBounds(WindowHandle form, const TRect& bounds) override;
  void HoldSessionEnd(WindowHandle, const String& reason) override {
    world_.sessionEndHeld.push_back(reason);
    world_.sessionEndHolding = true;
  }
  void ReleaseSessionEnd(WindowHandle) override { world_.sessionEndHolding = false; }
  int PixelsPerInch(WindowHandle) override { return world_.settings.MonitorPixelsPerInch; }
  void SetIcons(WindowHandle form, int pixelsPerInch) override {
    world_.WindowOf(form).iconPixelsPerInch = pixelsPerInch;
  }
  void Detach(WindowHandle form) override { world_.WindowOf(form).form = &world_.nobody; }
  void Destroy(WindowHandle form) override;

 private:
  World& world_;
};

// label_windows.cpp
class SimLabelWindows final : public LabelWindows {
 public:
  explicit SimLabelWindows(World& world) : world_(world) {}
  WindowHandle Create(WindowHandle form, const TRect& bounds, LabelSink& sink) override;
  void SetText(WindowHandle label, const String& text) override;
  void Move(WindowHandle label, const TRect& bounds) override;
  void Invalidate(WindowHandle label) override;
  void Update(WindowHandle label) override;
  void Destroy(WindowHandle label) override;

 private:
  World& world_;
};

// timers.cpp
class SimTimers final : public Timers {
 public:
  explicit SimTimers(World& world) : world_(world) {}
  TimerHandle Create(TimerSink& sink) override;
  bool Start(TimerHandle timer, unsigned milliseconds) override;
  void Stop(TimerHandle timer) override;
  void Destroy(TimerHandle timer) override;

 private:
  World& world_;
};

// system.cpp
class SimSystem final : public System {
 public:
  explicit SimSystem(World& world) : world_(world) {}
  ShowCommand LaunchShowCommand() override { return world_.settings.LaunchShow; }
  String LocaleDecimalSeparator() override;
  bool HasSse() override { return world_.settings.Sse; }
  void ShowErrorBox(WindowHandle owner, const String& text) override;
  void Sleep(unsigned milliseconds) override;
  Handled HandleMessage() override;
  void Quit() override;

 private:
  World& world_;
};

using SimBackend = BackendOf<SimFormWindows, SimLabelWindows, SimTimers, SimSystem>;

}  // namespace vcl::sim
