// A simulated window system with a virtual clock, as the unit tests drive and
// read it. The core gets its backend (Backend()) and sees nothing of this.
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
#include <vector>

#include "vcl/sim/backend.h"
#include "vcl/sim/records.h"
#include "vcl/sim/settings.h"
#include "vcl/sim/world.h"

namespace vcl::sim {

class Simulation {
 public:
  Simulation() = default;
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // The test's to set, before the run or in a step (settings.h).
  Settings settings;

  // What the core is given: TApplication is made on it.
  vcl::Backend& Backend() { return backend_; }

  // The clock and the queue.
  long long Now() const { return world_.now; }
  void Busy(unsigned milliseconds) { world_.now += milliseconds; }  // the thread is blocked
  // A careless library's own loop for this long: runs what falls due, in time
  // order, and takes a posted quit with the rest.
  void Pump(unsigned milliseconds) { world_.RunFor(milliseconds, true); }
  // A step of the test at a moment of the virtual clock; one the run never
  // reaches stays listed in StepsNotRun, so the test can fail on it.
  void At(long long time, std::function<void()> action);

  // What the user and the system do.
  void UserResize(int clientWidth, int clientHeight);
  // The title bar's buttons or the taskbar: minimised, the window has no
  // client area and nothing in it paints; a restore gives back the state
  // before (from maximised, the stored place) and repaints the whole window.
  void UserMinimize();
  void UserMaximize();
  void UserRestore();
  void UserClose();
  // A quit message the program did not post: a library's helper window
  // whose procedure posts one as it goes, or another program's.
  void PostForeignQuit() { world_.quitQueued = true; }
  // Windows asks to end the session: when the form agrees, it hears of the
  // end, and once it has answered the process is gone (nothing more is
  // dispatched). Held back, the session goes on. True when it ended.
  bool EndSession();
  // As EndSession, and when the end is held back, the user cancels it (or
  // another program refused): the form hears the session goes on.
  bool EndSessionThenCancel();
  void ChangeDecimalSeparator(const String& separator, const String& area = L"intl");
  // The main window is now at pixelsPerInch, as after a move to another monitor or a
  // change of scale: the system suggests its outer rectangle scaled from
  // the current one, at the same place, or the one given. Maximised or
  // minimised, it suggests the rectangle the window has: the size a restore
  // gives is the program's to set.
  void ChangePixelsPerInch(int pixelsPerInch);
  void ChangePixelsPerInch(int pixelsPerInch, const TRect& suggested);
  // What the window answers when the system asks its outer size at another
  // density (AsksOuterSize says whether a change asks it first).
  TRect AskOuterSize(int pixelsPerInch);
  // A step sent while the core destroys a window of the layer (the first
  // to go), as messages arrive while DestroyWindow runs.
  void WhileDestroying(std::function<void()> step) { world_.whileDestroying = std::move(step); }
  void ChangeSystemColors();
  // The window's update region emptied without its paint, as a ValidateRect
  // of another program or a WM_PAINT that DefWindowProc took leaves it:
  // nothing is drawn, and nothing tells the program.
  void ValidateWindow(WindowHandle window);

  // What happened.
  WindowHandle MainWindow() const { return world_.MainWindow(); }
  bool Visible(WindowHandle form) const { return world_.WindowOf(form).visible; }
  bool Minimized(WindowHandle form) const { return world_.WindowOf(form).minimized; }
  bool Maximized(WindowHandle form) const {
    return world_.WindowOf(form).maximized && !Minimized(form);
  }
  // A window's text: a form's title, or what a label's window holds.
  String Caption(WindowHandle window) const { return world_.WindowOf(window).text; }
  TRect Bounds(WindowHandle window) const { return world_.WindowOf(window).bounds; }
  TRect ClientRect(WindowHandle form) const { return world_.ClientRect(form); }
  const std::vector<PaintRecord>& Paints() const { return world_.paints; }
  // What reached the windows' surfaces, in order (records.h).
  const std::vector<SurfaceRecord>& Surface() const { return world_.surface; }
  // The outer rectangles the system suggested with each change of density.
  const std::vector<TRect>& Suggested() const { return world_.suggested; }
  // The window's last paint, or nothing if it was never painted.
  const PaintRecord* LastPaint(WindowHandle window) const;
  // The window has an update region: a paint is still to come.
  bool PaintPending(WindowHandle window) const { return !IsEmpty(world_.WindowOf(window).invalid); }
  const std::vector<CaptionRecord>& Captions() const { return world_.captions; }  // the main form's
  const std::vector<CallRecord>& Calls() const { return world_.calls; }
  const std::vector<String>& ErrorBoxes() const { return world_.errorBoxes; }
  int IconPixelsPerInch(WindowHandle form) const { return world_.WindowOf(form).iconPixelsPerInch; }
  bool TimerRunning() const;  // any of them
  // Every timer, in the order they were made.
  std::vector<TimerState> Timers() const;
  const std::vector<long long>& SleepsAt() const { return world_.sleepsAt; }
  bool Quitted() const { return world_.quitAsked; }
  int QuitsTaken() const { return world_.quitsTaken; }  // by a Pump
  std::vector<long long> StepsNotRun() const;
  // For a test whose point is that some steps never run: says which, and
  // forgets them.
  std::vector<long long> TakeStepsNotRun();
  bool SessionEnded() const { return world_.sessionEnded; }
  const std::vector<String>& SessionEndHeld() const { return world_.sessionEndHeld; }
  bool SessionEndHolding() const { return world_.sessionEndHolding; }

  // The simulation's fixed frame, the same at every density (world.h).
  static constexpr int kFrameWidth = World::kFrameWidth;
  static constexpr int kFrameHeight = World::kFrameHeight;
  static constexpr TRect kIconBounds = World::kIconBounds;

 private:
  World world_{settings};
  SimBackend backend_{world_};
};

}  // namespace vcl::sim
