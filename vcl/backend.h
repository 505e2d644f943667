// The platform interface: everything the core asks of a window system.
//
// The core holds the rules; a backend only does what it is told and reports
// what the user and the system did. One backend drives Win32, another is a
// simulation with a virtual clock for the unit tests.
#pragma once

#include <cstdint>

#include "vcl/function_ref.h"
#include "vcl/types.h"

namespace vcl {

using WindowHandle = std::uintptr_t;  // 0 means none
using TimerHandle = std::uintptr_t;

// Drawing surface handed to a label while it paints.
class Canvas {
 public:
  enum TextFlags : unsigned {
    CentreHorizontally = 1,  // else from the left edge
  };
  // Fills the area with the background, then draws one line of text from
  // its top, clipped to the window.
  virtual void PaintText(const TRect& area, TColor background, const String& text,
                         const FontSpec& font, unsigned flags) = 0;
  // What draw paints on this canvas is composed off the screen and reaches
  // the window in one copy of the area when draw returns: no state between
  // its steps is ever seen. Nothing is copied when draw throws.
  virtual void Composed(const TRect& area, FunctionRef draw) = 0;

 protected:
  ~Canvas() = default;
};

// How to show a window. A launcher asks one of these for a program's first
// window (a shortcut's "Run" field, `start /min`, a scheduled task); each
// means what Windows' ShowWindow makes of it there.
enum class ShowCommand {
  Default,         // the launcher asked for nothing in particular
  Hide,            // not shown at all
  Normal,          // at its stored place and size, activated
  NoActivate,      // the same, and the window the user is in keeps the focus
  Show,            // in its present state, activated
  ShowNoActivate,  // in its present state, the focus stays where it is
  Restore,         // as Normal
  Maximized,       // activated
  Minimized,       // activated
  Minimize,        // minimised, and the next window activated
  MinNoActive,     // minimised, the focus stays where it is
  ForceMinimize,   // minimised, even from another thread
};

class FormSink {
 public:
  // The client area now has this size: shown, restored, maximised or sized.
  // Minimising reports nothing: an icon has no client area to lay out, and a
  // restore gives back the size it had (or, after a change of density
  // meanwhile, reports its new one), so the layout and the fonts stay and
  // the first paint after it is already at the rule's size.
  virtual void ClientSizeChanged(int clientWidth, int clientHeight) = 0;
  virtual void CloseRequested() = 0;
  // Windows asks whether the session may end (log-off, shut-down); false
  // holds the end back.
  virtual bool SessionEndAsked() = 0;
  // Windows ends the session: the process is ended once this returns.
  virtual void SessionEnding() = 0;
  // The session does not end after all (WM_ENDSESSION saying no): a
  // program refused, or the user cancelled.
  virtual void SessionEndCancelled() = 0;
  // The system changed a setting (WM_SETTINGCHANGE); area: the section it
  // names, such as "intl", or empty if none. A view of the system's own
  // text: nothing is allocated on the way.
  virtual void SystemSettingChanged(std::wstring_view area) = 0;
  // The window is now at another density (moved to another monitor, or the
  // user changed the scale); suggested: the outer rectangle the system
  // proposes there, on the screen.
  virtual void PixelsPerInchChanged(int pixelsPerInch, const TRect& suggested) = 0;
  // Before a change of density, the system asks what outer size the window
  // will take there (Windows 10 1703 on), so that what it suggests with the
  // change is that size; pending: the outer size it has, or restores to.
  // Answers a size, at the origin.
  virtual TRect OuterSizeAt(int pixelsPerInch, const TRect& pending) = 0;
  // The system's colours or theme changed.
  virtual void ColorsChanged() = 0;

 protected:
  ~FormSink() = default;
};

class LabelSink {
 public:
  virtual void Paint(Canvas& canvas) = 0;

 protected:
  ~LabelSink() = default;
};

class TimerSink {
 public:
  virtual void Tick() = 0;

 protected:
  ~TimerSink() = default;
};

// How a form stands, and where a restore puts it.
enum class WindowState { Normal, Minimized, Maximized };
struct FormPlacement {
  WindowState State = WindowState::Normal;
  TRect Restored;  // the outer rectangle on the screen when neither minimised nor maximised
};

struct FormParams {
  String ClassName;
  String Caption;
  int Left = 0;
  int Top = 0;
  int Width = 0;  // outer size
  int Height = 0;
  TColor Color = clBtnFace;  // a system colour
};

// The seam is cut by who calls it: the form (vcl/form.cpp), the label
// (vcl/label.cpp), the timer (vcl/timer.cpp), and the application with the
// number format and the pause (vcl/application.h and .cpp,
// vcl/format_settings.cpp). Each caller sees only the calls it makes, and a
// call names whose window it is for.

// The form's top-level window.
class FormWindows {
 public:
  // A resizable main window, created hidden; 0 when the system cannot make
  // it (its class included).
  virtual WindowHandle Create(const FormParams& params, FormSink& sink) = 0;
  // Shows the form as told, then paints what is pending.
  virtual void Show(WindowHandle form, ShowCommand command) = 0;
  // The title, redrawn before this returns.
  virtual void SetTitle(WindowHandle form, const String& title) = 0;
  virtual TRect ClientRect(WindowHandle form) = 0;
  // The outer rectangle on the screen.
  virtual TRect Bounds(WindowHandle form) = 0;
  // Moves and sizes the window, frame and all.
  virtual void SetBounds(WindowHandle form, const TRect& bounds) = 0;
  virtual FormPlacement Placement(WindowHandle form) = 0;
  // Sets where a restore puts the form, which stays as it stands; one that
  // is neither minimised nor maximised moves there now.
  virtual void SetRestoredBounds(WindowHandle form, const TRect& bounds) = 0;
  // The end of the session is held back, for this reason, which the system
  // shows the user where it can (Windows Vista on). It goes with the window.
  virtual void HoldSessionEnd(WindowHandle form, const String& reason) = 0;
  // The end of the session is no longer held back.
  virtual void ReleaseSessionEnd(WindowHandle form) = 0;
  // The density of the monitor the window is on.
  virtual int PixelsPerInch(WindowHandle form) = 0;
  // The title bar's and the taskbar's icons, the images drawn for this density.
  virtual void SetIcons(WindowHandle form, int pixelsPerInch) = 0;
  // From now on the window tells its sink nothing: what the system sends
  // while the form is destroyed reaches no half-destroyed form.
  virtual void Detach(WindowHandle form) = 0;
  virtual void Destroy(WindowHandle form) = 0;

 protected:
  ~FormWindows() = default;
};

// A label's child window of the form.
class LabelWindows {
 public:
  // 0 when the system cannot make it (its class included).
  virtual WindowHandle Create(WindowHandle form, const TRect& bounds, LabelSink& sink) = 0;
  // The text the window holds for the system to read; its paint draws it.
  virtual void SetText(WindowHandle label, const String& text) = 0;
  // Moves and sizes a label without repainting anything: the core
  // invalidates what must be drawn again.
  virtual void Move(WindowHandle label, const TRect& bounds) = 0;
  // Marks the whole label for the next paint.
  virtual void Invalidate(WindowHandle label) = 0;
  // Paints whatever is pending before returning.
  virtual void Update(WindowHandle label) = 0;
  virtual void Destroy(WindowHandle label) = 0;

 protected:
  ~LabelWindows() = default;
};

class Timers {
 public:
  virtual TimerHandle Create(TimerSink& sink) = 0;
  // Starts a fresh period, replacing a running one; false when the system
  // has no timer left.
  virtual bool Start(TimerHandle timer, unsigned milliseconds) = 0;
  virtual void Stop(TimerHandle timer) = 0;
  virtual void Destroy(TimerHandle timer) = 0;

 protected:
  ~Timers() = default;
};

// What the application asks of the system as a whole.
class System {
 public:
  // What the program's launcher asked for its first window; Default when
  // it asked nothing or nothing known.
  virtual ShowCommand LaunchShowCommand() = 0;
  // As the user's regional settings give it; may be empty.
  virtual String LocaleDecimalSeparator() = 0;
  // Whether the processor and the system run SSE code, so that its control
  // register (MXCSR) is there to set.
  virtual bool HasSse() = 0;
  // Modal to its owner, and seen while the owner is not: with a taskbar
  // button of its own and asking for the front.
  virtual void ShowErrorBox(WindowHandle owner, const String& text) = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
  // What HandleMessage met.
  enum class Handled {
    Dispatched,
    Quit,         // the quit message, whoever posted it
    NothingLeft,  // simulated: nothing is left to happen
  };
  // Dispatches the next event, waiting for one if need be.
  virtual Handled HandleMessage() = 0;
  // Asks the loop to end: HandleMessage answers Quit when it comes to the
  // quit message (which a foreign loop may take instead).
  virtual void Quit() = 0;

 protected:
  ~System() = default;
};

// A platform: the four, for as long as it lives.
class Backend {
 public:
  virtual vcl::FormWindows& Forms() = 0;
  virtual vcl::LabelWindows& Labels() = 0;
  virtual vcl::Timers& Timers() = 0;
  virtual vcl::System& System() = 0;

 protected:
  ~Backend() = default;
};

// A backend of its four parts, each made from the same arguments (none, or
// the simulated system they share).
template <class FormsPart, class LabelsPart, class TimersPart, class SystemPart>
class BackendOf final : public Backend {
 public:
  template <class... Shared>
  explicit BackendOf(Shared&... shared)
      : forms_(shared...), labels_(shared...), timers_(shared...), system_(shared...) {}
  vcl::FormWindows& Forms() override { return forms_; }
  vcl::LabelWindows& Labels() override { return labels_; }
  vcl::Timers& Timers() override { return timers_; }
  vcl::System& System() override { return system_; }

 private:
  FormsPart forms_;
  LabelsPart labels_;
  TimersPart timers_;
  SystemPart system_;
};

}  // namespace vcl
