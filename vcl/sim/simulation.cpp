#include "vcl/sim/simulation.h"

#include <algorithm>
#include <utility>

#include "vcl/density.h"

namespace vcl::sim {

void Simulation::At(long long time, std::function<void()> action) {
  world_.actions.emplace(time, std::move(action));
}

std::vector<long long> Simulation::StepsNotRun() const {
  std::vector<long long> times;
  for (const auto& [time, action] : world_.actions) times.push_back(time);
  return times;
}

std::vector<long long> Simulation::TakeStepsNotRun() {
  std::vector<long long> times = StepsNotRun();
  world_.actions.clear();
  return times;
}

void Simulation::UserResize(int clientWidth, int clientHeight) {
  World::Window& form = world_.WindowOf(MainWindow());
  form.bounds.Width = clientWidth + kFrameWidth;
  form.bounds.Height = clientHeight + kFrameHeight;
  form.normal = form.bounds;
  form.form->ClientSizeChanged(clientWidth, clientHeight);
}

void Simulation::UserMinimize() {
  world_.WindowOf(MainWindow()).minimized = true;
  world_.Place(MainWindow());
}

void Simulation::UserMaximize() {
  const WindowHandle handle = MainWindow();
  World::Window& form = world_.WindowOf(handle);
  form.minimized = false;
  form.maximized = true;
  world_.ExposeChildren(handle);
  world_.Place(handle);
}

void Simulation::UserRestore() {
  const WindowHandle handle = MainWindow();
  World::Window& form = world_.WindowOf(handle);
  if (form.minimized)
    form.minimized = false;
  else
    form.maximized = false;
  world_.ExposeChildren(handle);
  world_.Place(handle);
}

void Simulation::UserClose() {
  world_.WindowOf(MainWindow()).form->CloseRequested();
}

bool Simulation::EndSession() {
  FormSink& form = *world_.WindowOf(MainWindow()).form;
  if (!form.SessionEndAsked()) return false;
  form.SessionEnding();
  return world_.sessionEnded = true;
}

bool Simulation::EndSessionThenCancel() {
  if (EndSession()) return true;
  world_.WindowOf(MainWindow()).form->SessionEndCancelled();
  return false;
}

void Simulation::ChangeDecimalSeparator(const String& separator, const String& area) {
  settings.DecimalSeparator = separator;
  for (WindowHandle form : world_.forms)
    World::AsThePlatform([&] { world_.WindowOf(form).form->SystemSettingChanged(area); });
}

void Simulation::ChangePixelsPerInch(int pixelsPerInch) {
  const World::Window& w = world_.WindowOf(MainWindow());
  const TRect& b = w.bounds;
  if (w.minimized || w.maximized) return ChangePixelsPerInch(pixelsPerInch, b);
  if (settings.AsksOuterSize) {
    const TRect size = AskOuterSize(pixelsPerInch);
    return ChangePixelsPerInch(pixelsPerInch, {b.Left, b.Top, size.Width, size.Height});
  }
  ChangePixelsPerInch(
      pixelsPerInch,
      {b.Left, b.Top, ScaleToDensity(b.Width, pixelsPerInch, settings.MonitorPixelsPerInch),
       ScaleToDensity(b.Height, pixelsPerInch, settings.MonitorPixelsPerInch)});
}

TRect Simulation::AskOuterSize(int pixelsPerInch) {
  const World::Window& w = world_.WindowOf(MainWindow());
  return w.form->OuterSizeAt(pixelsPerInch, w.maximized || w.minimized ? w.normal : w.bounds);
}

void Simulation::ChangePixelsPerInch(int pixelsPerInch, const TRect& suggested) {
  world_.suggested.push_back(suggested);
  settings.MonitorPixelsPerInch = pixelsPerInch;
  world_.WindowOf(MainWindow()).form->PixelsPerInchChanged(pixelsPerInch, suggested);
}

void Simulation::ChangeSystemColors() {
  for (WindowHandle form : world_.forms) world_.WindowOf(form).form->ColorsChanged();
}

void Simulation::ValidateWindow(WindowHandle window) {
  world_.WindowOf(window).invalid = {};
}

const PaintRecord* Simulation::LastPaint(WindowHandle window) const {
  const auto& paints = world_.paints;
  for (auto it = paints.rbegin(); it != paints.rend(); ++it) {
    if (it->Window == window) return &*it;
  }
  return nullptr;
}

bool Simulation::TimerRunning() const {
  return std::any_of(world_.timers.begin(), world_.timers.end(),
                     [](const auto& t) { return t.second.state.Armed; });
}

std::vector<TimerState> Simulation::Timers() const {
  std::vector<TimerState> states;
  for (const auto& [handle, timer] : world_.timers) states.push_back(timer.state);
  return states;
}

}  // namespace vcl::sim
