// A simulated window system with a virtual clock, for the unit tests.
//
// Time moves only when the test, a handler's Sleep or a simulated slow call
// says so. The loop runs scheduled user actions and due timers in time order,
// paints what is invalid when nothing else is due (as a real queue does), and
// stops at the quit message or when nothing is left to happen. Pump stands for
// a message loop of foreign code inside a call: the same events, for a while.
//
// As in a real queue, what the user did while the thread was busy comes
// before the paint, and a timer that fell due meanwhile after it. A paint
// reaches only the window's update region: what was invalidated, cut to the
// window's size when it was moved without a repaint.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "vcl/backend.h"

namespace vcl::sim {

struct PaintRecord {
  long long Time;
  WindowHandle Window;
  String Text;
  FontSpec Font;
  TColor Background;
  TRect Area;  // what the label filled, in its own coordinates
  TRect Clip;  // the update region the paint was clipped to; all the user sees of it
  unsigned Flags;
};

struct CaptionRecord {
  long long Time;
  String Caption;
};

// The calls of the core that a count of them can show doubled or missed.
enum class CallKind { Invalidate, SetBounds, Update, StartTimer, StopTimer };

struct TimerState {
  bool Armed = false;
  unsigned Period = 0;  // of its last start
  bool operator==(const TimerState&) const = default;
};

struct CallRecord {
  long long Time;
  CallKind Kind;
  std::uintptr_t Handle;  // the window or the timer
};

class SimBackend final : public Backend {
 public:
  // Test controls.
  long long Now() const { return now_; }
  void Busy(unsigned milliseconds) { now_ += milliseconds; }  // the thread is blocked
  // A careless library's own loop for this long: runs what falls due, in time
  // order, and takes a posted quit with the rest.
  void Pump(unsigned milliseconds);
  // A step of the test at a moment of the virtual clock; one the run never
  // reaches stays listed in StepsNotRun, so the test can fail on it.
  void At(long long time, std::function<void()> action);
  void UserResize(int clientWidth, int clientHeight);
  // The title bar's buttons or the taskbar: minimised, the window has no
  // client area and nothing in it paints; a restore gives back the state
  // before (from maximised, the stored place) and repaints the whole window.
  void UserMinimize();
  void UserRestore();
  void UserClose();
  // Windows ends the session: the form hears of it, and once it has answered
  // the process is gone (nothing more is dispatched).
  void EndSession();
  void ChangeDecimalSeparator(const String& separator, const String& area = L"intl");
  // The main window is now at pixelsPerInch, as after a move to another monitor or a
  // change of scale: the system suggests its outer rectangle scaled from
  // the current one, at the same place, or the one given.
  void ChangePixelsPerInch(int pixelsPerInch);
  void ChangePixelsPerInch(int pixelsPerInch, const TRect& suggested);
  void ChangeSystemColors();

  int MonitorPixelsPerInch = 96;    // every window is on this monitor
  TRect WorkArea{0, 0, 1024, 738};  // the monitor less its taskbar: a maximised window's outer size
  ShowCommand LaunchShow = ShowCommand::Default;  // what the launcher asked
  String DecimalSeparator = L".";
  bool TimersFail = false;         // StartTimer answers "no timer left"
  unsigned ErrorBoxStaysMs = 0;    // the box's own loop runs the thread's events this long
  long long GiveUpAt = 3'600'000;  // the loop stops here whatever happens

  // What happened.
  WindowHandle MainWindow() const { return forms_.empty() ? 0 : forms_.front(); }
  bool Visible(WindowHandle form) const;
  bool Minimized(WindowHandle form) const { return Win(form).minimized; }
  bool Maximized(WindowHandle form) const { return Win(form).maximized && !Minimized(form); }
  // A window's text: a form's title, or what a label's window holds.
  String Caption(WindowHandle window) const;
  TRect Bounds(WindowHandle window) const;
  const std::vector<PaintRecord>& Paints() const { return paints_; }
  // The window's last paint, or nothing if it was never painted.
  const PaintRecord* LastPaint(WindowHandle window) const;
  // The window has an update region: a paint is still to come.
  bool PaintPending(WindowHandle window) const;
  const std::vector<CaptionRecord>& Captions() const { return captions_; }  // the main form's
  const std::vector<CallRecord>& Calls() const { return calls_; }
  const std::vector<String>& ErrorBoxes() const { return errorBoxes_; }
  bool TimerRunning() const;  // any of them
  // Every timer, in the order they were made.
  std::vector<TimerState> Timers() const;
  std::vector<long long> SleepsAt;
  bool Quitted() const { return quitAsked_; }
  int QuitsTaken() const { return quitsTaken_; }  // by a Pump
  std::vector<long long> StepsNotRun() const;
  // For a test whose point is that some steps never run: says which, and
  // forgets them.
  std::vector<long long> TakeStepsNotRun();
  bool SessionEnded() const { return sessionEnded_; }

  // Backend.
  WindowHandle CreateFormWindow(const FormParams& params, FormSink& sink) override;
  ShowCommand LaunchShowCommand() override { return LaunchShow; }
  void ShowForm(WindowHandle form, ShowCommand command) override;
  void SetCaption(WindowHandle window, const String& caption) override;
  TRect ClientRect(WindowHandle form) override;
  TRect FormBounds(WindowHandle form) override { return Bounds(form); }
  void SetFormBounds(WindowHandle form, const TRect& bounds, bool clientSize) override;
  int PixelsPerInch(WindowHandle) override { return MonitorPixelsPerInch; }
  WindowHandle CreateLabel(WindowHandle parent, const TRect& bounds, LabelSink& sink) override;
  void SetBounds(WindowHandle label, const TRect& bounds) override;
  void Invalidate(WindowHandle window) override;
  void Update(WindowHandle window) override;
  void DestroyWindow(WindowHandle window) override;
  TimerHandle CreateTimer(TimerSink& sink) override;
  bool StartTimer(TimerHandle timer, unsigned milliseconds) override;
  void StopTimer(TimerHandle timer) override;
  void DestroyTimer(TimerHandle timer) override;
  String LocaleDecimalSeparator() override { return DecimalSeparator; }
  void ShowErrorBox(WindowHandle owner, const String& text) override;
  void Sleep(unsigned milliseconds) override;
  bool HandleMessage() override;
  void Quit() override { quitAsked_ = quitQueued_ = true; }

  // Frame the simulated system draws around a client area.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;
  // Where a minimised window is, as Windows puts it: off the screen.
  static constexpr TRect kIconBounds{-32000, -32000, 160, 28};

 private:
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
    bool maximized = false;  // kept while minimised: a restore maximises again
  };
  struct Timer {
    TimerSink* sink = nullptr;
    TimerState state;
    long long due = 0;
  };

  Window& Win(WindowHandle handle) { return windows_.at(handle); }
  void Record(CallKind kind, std::uintptr_t handle) { calls_.push_back({now_, kind, handle}); }
  const Window& Win(WindowHandle handle) const { return windows_.at(handle); }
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

  long long now_ = 0;
  bool quitAsked_ = false;
  bool quitQueued_ = false;
  int quitsTaken_ = 0;
  bool sessionEnded_ = false;
  WindowHandle next_ = 1;
  std::map<WindowHandle, Window> windows_;
  std::vector<WindowHandle> forms_;
  std::map<TimerHandle, Timer> timers_;
  std::multimap<long long, std::function<void()>> actions_;
  std::vector<PaintRecord> paints_;
  std::vector<CaptionRecord> captions_;
  std::vector<CallRecord> calls_;
  std::vector<String> errorBoxes_;
};

}  // namespace vcl::sim
