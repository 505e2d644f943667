#include "vcl/sim/backend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vcl::sim {
namespace {

int Scale(int value, int to, int from) {
  return static_cast<int>(std::lround(static_cast<double>(value) * to / from));
}

bool IsEmpty(const TRect& r) {
  return r.Width <= 0 || r.Height <= 0;
}

class RecordingCanvas final : public Canvas {
 public:
  RecordingCanvas(long long time, WindowHandle window, const TRect& clip,
                  std::vector<PaintRecord>& out)
      : time_(time), window_(window), clip_(clip), out_(out) {}
  void PaintText(const TRect& area, TColor background, const String& text, const FontSpec& font,
                 unsigned flags) override {
    out_.push_back({time_, window_, text, font, background, area, clip_, flags});
  }

 private:
  long long time_;
  WindowHandle window_;
  TRect clip_;
  std::vector<PaintRecord>& out_;
};

}  // namespace

void SimBackend::At(long long time, std::function<void()> action) {
  actions_.emplace(time, std::move(action));
}

std::vector<long long> SimBackend::StepsNotRun() const {
  std::vector<long long> times;
  for (const auto& [time, action] : actions_) times.push_back(time);
  return times;
}

std::vector<long long> SimBackend::TakeStepsNotRun() {
  std::vector<long long> times = StepsNotRun();
  actions_.clear();
  return times;
}

void SimBackend::UserResize(int clientWidth, int clientHeight) {
  Window& form = Win(MainWindow());
  form.bounds.Width = clientWidth + kFrameWidth;
  form.bounds.Height = clientHeight + kFrameHeight;
  form.normal = form.bounds;
  form.form->Resized(clientWidth, clientHeight);
}

void SimBackend::UserMinimize() {
  Win(MainWindow()).minimized = true;
  Place(MainWindow());
}

void SimBackend::UserRestore() {
  const WindowHandle handle = MainWindow();
  Window& form = Win(handle);
  if (form.minimized)
    form.minimized = false;
  else
    form.maximized = false;
  ExposeChildren(handle);
  Place(handle);
}

void SimBackend::ExposeChildren(WindowHandle form) {
  for (auto& [handle, w] : windows_) {
    if (w.parent == form) w.invalid = {0, 0, w.bounds.Width, w.bounds.Height};
  }
}

void SimBackend::UserClose() {
  Win(MainWindow()).form->CloseRequested();
}

void SimBackend::EndSession() {
  Win(MainWindow()).form->SessionEnding();
  sessionEnded_ = true;
}

void SimBackend::ChangeDecimalSeparator(const String& separator, const String& area) {
  DecimalSeparator = separator;
  for (WindowHandle form : forms_) Win(form).form->SettingsChanged(area);
}

void SimBackend::ChangePixelsPerInch(int pixelsPerInch) {
  const TRect& b = Win(MainWindow()).bounds;
  ChangePixelsPerInch(pixelsPerInch,
                      {b.Left, b.Top, Scale(b.Width, pixelsPerInch, MonitorPixelsPerInch),
                       Scale(b.Height, pixelsPerInch, MonitorPixelsPerInch)});
}

void SimBackend::ChangePixelsPerInch(int pixelsPerInch, const TRect& suggested) {
  MonitorPixelsPerInch = pixelsPerInch;
  Win(MainWindow()).form->PixelsPerInchChanged(pixelsPerInch, suggested);
}

void SimBackend::ChangeSystemColors() {
  for (WindowHandle form : forms_) Win(form).form->ColorsChanged();
}

bool SimBackend::Visible(WindowHandle form) const {
  return Win(form).visible;
}
String SimBackend::Caption(WindowHandle window) const {
  return Win(window).text;
}
TRect SimBackend::Bounds(WindowHandle window) const {
  return Win(window).bounds;
}

const PaintRecord* SimBackend::LastPaint(WindowHandle window) const {
  for (auto it = paints_.rbegin(); it != paints_.rend(); ++it) {
    if (it->Window == window) return &*it;
  }
  return nullptr;
}

bool SimBackend::PaintPending(WindowHandle window) const {
  return !IsEmpty(Win(window).invalid);
}

bool SimBackend::TimerRunning() const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [](const auto& t) { return t.second.state.Armed; });
}

std::vector<TimerState> SimBackend::Timers() const {
  std::vector<TimerState> states;
  for (const auto& [handle, timer] : timers_) states.push_back(timer.state);
  return states;
}

WindowHandle SimBackend::CreateFormWindow(const FormParams& p, FormSink& sink) {
  const WindowHandle handle = next_++;
  Window& w = windows_[handle];
  w.form = &sink;
  w.text = p.Caption;
  w.bounds = w.normal = {p.Left, p.Top, p.Width, p.Height};
  forms_.push_back(handle);
  // As a real system does, creation already reports the first size.
  const TRect client = ClientRect(handle);
  sink.Resized(client.Width, client.Height);
  return handle;
}

// As ShowWindow treats a program's first window.
void SimBackend::ShowForm(WindowHandle form, ShowCommand command) {
  Window& w = Win(form);
  switch (command) {
    case ShowCommand::Hide:
      w.visible = false;
      return;
    case ShowCommand::Show:
    case ShowCommand::ShowNoActivate:
      break;  // in the state it is in
    case ShowCommand::Default:
    case ShowCommand::Normal:
    case ShowCommand::NoActivate:
    case ShowCommand::Restore:
      w.minimized = w.maximized = false;
      break;
    case ShowCommand::Maximized:
      w.minimized = false;
      w.maximized = true;
      break;
    case ShowCommand::Minimized:
    case ShowCommand::Minimize:
    case ShowCommand::MinNoActive:
    case ShowCommand::ForceMinimize:
      w.minimized = true;
      break;
  }
  w.visible = true;
  // Shown, every child is exposed: all of it is to be painted, once, at the
  // size the window is shown at. Then, as UpdateWindow does, what is still
  // invalid paints now, before the loop runs.
  ExposeChildren(form);
  Place(form);
  for (auto& [handle, window] : windows_) {
    if (window.parent == form) PaintIfInvalid(handle);
  }
}

void SimBackend::Place(WindowHandle form) {
  Window& w = Win(form);
  if (w.minimized) {
    w.bounds = kIconBounds;
    w.form->Minimized();
    return;
  }
  w.bounds = w.maximized ? WorkArea : w.normal;
  const TRect client = ClientRect(form);
  w.form->Resized(client.Width, client.Height);
}

void SimBackend::SetCaption(WindowHandle window, const String& caption) {
  Win(window).text = caption;
  if (window == MainWindow()) captions_.push_back({now_, caption});
}

void SimBackend::SetFormBounds(WindowHandle form, const TRect& bounds, bool clientSize) {
  Window& w = Win(form);
  w.bounds = bounds;
  if (clientSize) {
    w.bounds.Width += kFrameWidth;
    w.bounds.Height += kFrameHeight;
  }
  if (w.minimized) {
    w.normal = std::exchange(w.bounds, kIconBounds);  // where a restore puts it
    return;
  }
  if (!w.maximized) w.normal = w.bounds;
  const TRect client = ClientRect(form);
  w.form->Resized(client.Width, client.Height);
}

TRect SimBackend::ClientRect(WindowHandle form) {
  if (Win(form).minimized) return {};
  const TRect& b = Win(form).bounds;
  return {0, 0, std::max(0, b.Width - kFrameWidth), std::max(0, b.Height - kFrameHeight)};
}

WindowHandle SimBackend::CreateLabel(WindowHandle parent, const TRect& bounds, LabelSink& sink) {
  const WindowHandle handle = next_++;
  Window& w = windows_[handle];
  w.label = &sink;
  w.parent = parent;
  w.bounds = bounds;
  w.visible = true;
  w.invalid = {0, 0, bounds.Width, bounds.Height};
  return handle;
}

// As MoveWindow without a repaint: nothing new is marked for painting, and
// what was marked is cut to the new size.
void SimBackend::SetBounds(WindowHandle label, const TRect& bounds) {
  Record(CallKind::SetBounds, label);
  Window& w = Win(label);
  w.bounds = bounds;
  w.invalid.Width = std::min(w.invalid.Width, bounds.Width);
  w.invalid.Height = std::min(w.invalid.Height, bounds.Height);
}

void SimBackend::Invalidate(WindowHandle window) {
  Record(CallKind::Invalidate, window);
  Window& w = Win(window);
  const TRect client = w.form ? ClientRect(window) : TRect{0, 0, w.bounds.Width, w.bounds.Height};
  w.invalid = client;  // the region lies within the window: this is the union
}

void SimBackend::Update(WindowHandle window) {
  Record(CallKind::Update, window);
  PaintIfInvalid(window);
}

void SimBackend::DestroyWindow(WindowHandle window) {
  windows_.erase(window);
  forms_.erase(std::remove(forms_.begin(), forms_.end(), window), forms_.end());
}

TimerHandle SimBackend::CreateTimer(TimerSink& sink) {
  const TimerHandle handle = next_++;
  timers_[handle].sink = &sink;
  return handle;
}

bool SimBackend::StartTimer(TimerHandle timer, unsigned milliseconds) {
  Record(CallKind::StartTimer, timer);
  if (TimersFail) return false;
  Timer& t = timers_.at(timer);
  t.state = {true, milliseconds};
  t.due = now_ + milliseconds;
  return true;
}

void SimBackend::StopTimer(TimerHandle timer) {
  Record(CallKind::StopTimer, timer);
  timers_.at(timer).state.Armed = false;
}

void SimBackend::DestroyTimer(TimerHandle timer) {
  timers_.erase(timer);
}

void SimBackend::ShowErrorBox(WindowHandle, const String& text) {
  errorBoxes_.push_back(text);
  if (ErrorBoxStaysMs) RunFor(ErrorBoxStaysMs, false);
}

void SimBackend::Sleep(unsigned milliseconds) {
  SleepsAt.push_back(now_);
  now_ += milliseconds;
}

bool SimBackend::Showing(WindowHandle handle) const {
  const Window& w = Win(handle);
  if (!w.visible || w.minimized) return false;
  return w.parent == 0 || Showing(w.parent);
}

void SimBackend::PaintIfInvalid(WindowHandle handle) {
  Window& w = Win(handle);
  if (IsEmpty(w.invalid) || !w.label || !Showing(handle)) return;
  RecordingCanvas canvas(now_, handle, w.invalid, paints_);
  w.invalid = {};
  w.label->Paint(canvas);
}

void SimBackend::PaintAllInvalid() {
  std::vector<WindowHandle> handles;
  for (const auto& [handle, window] : windows_) handles.push_back(handle);
  for (WindowHandle handle : handles) {
    if (windows_.count(handle)) PaintIfInvalid(handle);
  }
}

bool SimBackend::RunNextEvent(long long until) {
  if (sessionEnded_) return false;  // the process has been ended
  // An idle queue paints before anything later is due; what the user did
  // while the thread was busy comes first.
  if (actions_.empty() || actions_.begin()->first > now_) PaintAllInvalid();
  auto timer = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.state.Armed && (timer == timers_.end() || it->second.due < timer->second.due)) {
      timer = it;
    }
  }
  const bool haveAction = !actions_.empty();
  const bool haveTimer = timer != timers_.end();
  if (!haveAction && !haveTimer) return false;
  const bool actionFirst =
      haveAction && (!haveTimer || actions_.begin()->first <= timer->second.due);
  const long long when = actionFirst ? actions_.begin()->first : timer->second.due;
  if (when > until) return false;
  now_ = std::max(now_, when);
  if (actionFirst) {
    auto action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    action();
    return true;
  }
  // Periodic until told otherwise; a late tick does not catch up.
  Timer& t = timer->second;
  t.due = std::max(t.due + t.state.Period, now_);
  TimerSink* sink = t.sink;
  sink->Tick();
  return true;
}

bool SimBackend::HandleMessage() {
  if (quitQueued_) {
    quitQueued_ = false;
    return false;
  }
  return RunNextEvent(GiveUpAt);
}

void SimBackend::Pump(unsigned milliseconds) {
  RunFor(milliseconds, true);
}

void SimBackend::RunFor(unsigned milliseconds, bool takesQuit) {
  const long long until = std::min(now_ + milliseconds, GiveUpAt);
  do {
    if (quitQueued_ && !takesQuit) return;
    if (quitQueued_) {
      quitQueued_ = false;
      ++quitsTaken_;
    }
  } while (RunNextEvent(until));
  now_ = std::max(now_, until);
}

}  // namespace vcl::sim
