#include "vcl/sim/world.h"

#include <algorithm>
#include <new>
#include <utility>

namespace vcl::sim {
namespace {

// Records each paint, and what of it reached the window's surface: a text
// painted straight on it is two steps there, the fill and the text; one
// painted while composed reaches it as the composition's one copy.
class RecordingCanvas final : public Canvas {
 public:
  RecordingCanvas(long long time, WindowHandle window, const TRect& clip, World& world)
      : time_(time), window_(window), clip_(clip), world_(world) {}
  void PaintText(const TRect& area, TColor background, const String& text, const FontSpec& font,
                 unsigned flags) override {
    if (world_.settings.PaintFails) throw std::bad_alloc();
    std::uint16_t x87[14];  // the environment FNSTENV stores; FLDENV puts its masks back
    std::uint32_t mxcsr;
    asm volatile("fnstenv %0\n\tfldenv %0\n\tstmxcsr %1" : "=m"(x87), "=m"(mxcsr));
    world_.paints.push_back(
        {time_, window_, text, font, background, area, clip_, flags, x87[0], x87[4], mxcsr});
    if (composing_) return;
    world_.surface.push_back({time_, window_, SurfaceStep::Fill, area});
    world_.surface.push_back({time_, window_, SurfaceStep::Text, area});
  }
  void Composed(const TRect& area, FunctionRef draw) override {
    composing_ = true;
    try {
      draw();
    } catch (...) {
      composing_ = false;  // and nothing is copied
      throw;
    }
    composing_ = false;
    world_.surface.push_back({time_, window_, SurfaceStep::Copy, area});
  }

 private:
  long long time_;
  WindowHandle window_;
  TRect clip_;
  World& world_;
  bool composing_ = false;
};

}  // namespace

WindowHandle World::NewWindow(Creation creation) {
  if (creation == Creation::OutOfMemory) throw std::bad_alloc();
  return creation == Creation::Refused ? 0 : next++;
}

TRect World::ClientRect(WindowHandle form) const {
  if (WindowOf(form).minimized) return {};
  const TRect& b = WindowOf(form).bounds;
  return {0, 0, std::max(0, b.Width - kFrameWidth), std::max(0, b.Height - kFrameHeight)};
}

bool World::Showing(WindowHandle handle) const {
  const Window& w = WindowOf(handle);
  if (!w.visible || w.minimized) return false;
  return w.parent == 0 || Showing(w.parent);
}

void World::Place(WindowHandle form) {
  Window& w = WindowOf(form);
  if (w.minimized) {
    w.bounds = kIconBounds;  // an icon: nothing is reported
    return;
  }
  w.bounds = w.maximized ? settings.WorkArea : w.normal;
  const TRect client = ClientRect(form);
  w.form->ClientSizeChanged(client.Width, client.Height);
}

void World::ExposeChildren(WindowHandle form) {
  for (auto& [handle, w] : windows) {
    if (w.parent == form) w.invalid = {0, 0, w.bounds.Width, w.bounds.Height};
  }
}

void World::PaintIfInvalid(WindowHandle handle) {
  Window& w = WindowOf(handle);
  if (IsEmpty(w.invalid) || !w.label || !Showing(handle)) return;
  RecordingCanvas canvas(now, handle, w.invalid, *this);
  w.invalid = {};
  AsThePlatform([&] { w.label->Paint(canvas); });
}

void World::PaintAllInvalid() {
  std::vector<WindowHandle> handles;
  for (const auto& [handle, window] : windows) handles.push_back(handle);
  for (WindowHandle handle : handles) {
    if (windows.count(handle)) PaintIfInvalid(handle);
  }
}

bool World::RunNextEvent(long long until) {
  if (sessionEnded) return false;  // the process has been ended
  // An idle queue paints before anything later is due; what the user did
  // while the thread was busy comes first.
  if (actions.empty() || actions.begin()->first > now) PaintAllInvalid();
  auto timer = timers.end();
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->second.state.Armed && (timer == timers.end() || it->second.due < timer->second.due)) {
      timer = it;
    }
  }
  const bool haveAction = !actions.empty();
  const bool haveTimer = timer != timers.end();
  if (!haveAction && !haveTimer) return false;
  const bool actionFirst =
      haveAction && (!haveTimer || actions.begin()->first <= timer->second.due);
  const long long when = actionFirst ? actions.begin()->first : timer->second.due;
  if (when > until) return false;
  now = std::max(now, when);
  if (actionFirst) {
    auto action = std::move(actions.begin()->second);
    actions.erase(actions.begin());
    action();
    return true;
  }
  // Periodic until told otherwise; a late tick does not catch up.
  Timer& t = timer->second;
  t.due = std::max(t.due + t.state.Period, now);
  TimerSink* sink = t.sink;
  sink->Tick();
  return true;
}

void World::RunFor(unsigned milliseconds, bool takesQuit) {
  const long long until = std::min(now + milliseconds, settings.GiveUpAt);
  do {
    if (quitQueued && !takesQuit) return;
    if (quitQueued) {
      quitQueued = false;
      ++quitsTaken;
    }
  } while (RunNextEvent(until));
  now = std::max(now, until);
}

void World::Destroying() {
  if (!whileDestroying) return;
  // Once: what it sends may destroy nothing further.
  const std::function<void()> step = std::move(whileDestroying);
  whileDestroying = nullptr;
  step();
}

}  // namespace vcl::sim
