#include "vcl/sim/backend.h"

#include <algorithm>

#include "vcl/system.h"

namespace vcl::sim {
namespace {

class RecordingCanvas final : public Canvas {
 public:
  RecordingCanvas(long long time, std::vector<PaintRecord>& out) : time_(time), out_(out) {}
  void FillRect(const TRect&, TColor color) override { background_ = color; }
  void PaintText(const TRect& area, const String& text, const FontSpec& font,
                 unsigned flags) override {
    out_.push_back({time_, text, font, background_, area, flags});
  }

 private:
  long long time_;
  std::vector<PaintRecord>& out_;
  TColor background_ = 0xFFFFFFFF;  // none: transparent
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
  form.form->Sized(clientWidth, clientHeight);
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

void SimBackend::ChangeDensity(int ppi) {
  const TRect& b = Win(MainWindow()).bounds;
  ChangeDensity(ppi, {b.Left, b.Top, MulDiv(b.Width, ppi, MonitorPixelsPerInch),
                      MulDiv(b.Height, ppi, MonitorPixelsPerInch)});
}

void SimBackend::ChangeDensity(int ppi, const TRect& suggested) {
  MonitorPixelsPerInch = ppi;
  Win(MainWindow()).form->DensityChanged(ppi, suggested);
}

void SimBackend::ChangeSystemColors() {
  for (WindowHandle form : forms_) Win(form).form->ColorsChanged();
}

bool SimBackend::Visible(WindowHandle form) const {
  return Win(form).visible;
}
String SimBackend::Caption(WindowHandle form) const {
  return Win(form).text;
}
TRect SimBackend::Bounds(WindowHandle window) const {
  return Win(window).bounds;
}
String SimBackend::Text(WindowHandle label) const {
  return Win(label).text;
}

bool SimBackend::TimerRunning() const {
  return std::any_of(timers_.begin(), timers_.end(), [](const auto& t) { return t.second.armed; });
}

WindowHandle SimBackend::CreateFormWindow(const FormParams& p, FormSink& sink) {
  const WindowHandle handle = next_++;
  Window& w = windows_[handle];
  w.form = &sink;
  w.text = p.Caption;
  w.bounds = {p.Left, p.Top, p.Width, p.Height};
  forms_.push_back(handle);
  // As a real system does, creation already reports the first size.
  const TRect client = ClientRect(handle);
  sink.Sized(client.Width, client.Height);
  return handle;
}

void SimBackend::ShowForm(WindowHandle form) {
  Win(form).visible = true;
  const TRect client = ClientRect(form);
  Win(form).form->Sized(client.Width, client.Height);
}

void SimBackend::SetCaption(WindowHandle form, const String& caption) {
  Win(form).text = caption;
  captions_.push_back({now_, caption});
}

void SimBackend::SetFormBounds(WindowHandle form, const TRect& bounds, bool clientSize) {
  Window& w = Win(form);
  w.bounds = bounds;
  if (clientSize) {
    w.bounds.Width += kFrameWidth;
    w.bounds.Height += kFrameHeight;
  }
  const TRect client = ClientRect(form);
  w.form->Sized(client.Width, client.Height);
}

TRect SimBackend::ClientRect(WindowHandle form) {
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
  w.invalid = true;
  return handle;
}

void SimBackend::SetBounds(WindowHandle label, const TRect& bounds) {
  Win(label).bounds = bounds;
  Win(label).invalid = true;
}

void SimBackend::SetText(WindowHandle label, const String& text) {
  Win(label).text = text;
}

void SimBackend::Invalidate(WindowHandle window) {
  Win(window).invalid = true;
}

void SimBackend::Update(WindowHandle window) {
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
  if (TimersFail) return false;
  Timer& t = timers_.at(timer);
  t.armed = true;
  t.period = milliseconds;
  t.due = now_ + milliseconds;
  return true;
}

void SimBackend::StopTimer(TimerHandle timer) {
  timers_.at(timer).armed = false;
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
  if (!w.visible) return false;
  return w.parent == 0 || Showing(w.parent);
}

void SimBackend::PaintIfInvalid(WindowHandle handle) {
  Window& w = Win(handle);
  if (!w.invalid || !w.label || !Showing(handle)) return;
  w.invalid = false;
  RecordingCanvas canvas(now_, paints_);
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
  PaintAllInvalid();                // an idle queue paints before anything later is due
  auto timer = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.armed && (timer == timers_.end() || it->second.due < timer->second.due)) {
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
  t.due = std::max(t.due + t.period, now_);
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
