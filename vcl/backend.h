// The platform interface: everything the core asks of a window system.
//
// The core holds the rules; a backend only does what it is told and reports
// what the user and the system did. One backend drives Win32, another is a
// simulation with a virtual clock for the unit tests.
#pragma once

#include <cstdint>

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
  virtual void Resized(int clientWidth, int clientHeight) = 0;
  // Minimised: there is no client area until the window is restored.
  virtual void Minimized() = 0;
  virtual void CloseRequested() = 0;
  // Windows ends the session (log-off, shut-down): the process is ended
  // once this returns.
  virtual void SessionEnding() = 0;
  // area: the settings section the system names, such as "intl"; empty if none.
  virtual void SettingsChanged(const String& area) = 0;
  // The window is now at another density (moved to another monitor, or the
  // user changed the scale); suggested: the outer rectangle the system
  // proposes there, on the screen.
  virtual void PixelsPerInchChanged(int pixelsPerInch, const TRect& suggested) = 0;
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

struct FormParams {
  String ClassName;
  String Caption;
  int Left = 0;
  int Top = 0;
  int Width = 0;  // outer size
  int Height = 0;
  TColor Color = clBtnFace;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // A resizable main window, created hidden.
  virtual WindowHandle CreateFormWindow(const FormParams& params, FormSink& sink) = 0;
  // What the program's launcher asked for its first window; Default when
  // it asked nothing or nothing known.
  virtual ShowCommand LaunchShowCommand() = 0;
  // Shows the form as told, then paints what is pending.
  virtual void ShowForm(WindowHandle form, ShowCommand command) = 0;
  // Sets a window's text: a form's title, redrawn before this returns, or
  // the text a label's window holds for the system to read.
  virtual void SetCaption(WindowHandle window, const String& caption) = 0;
  virtual TRect ClientRect(WindowHandle form) = 0;
  // The outer rectangle on the screen.
  virtual TRect FormBounds(WindowHandle form) = 0;
  // Moves and sizes the window; with clientSize the size is the client
  // area's, and the frame is what the system draws at the window's density.
  virtual void SetFormBounds(WindowHandle form, const TRect& bounds, bool clientSize) = 0;
  // The density of the monitor the window is on.
  virtual int PixelsPerInch(WindowHandle form) = 0;

  virtual WindowHandle CreateLabel(WindowHandle parent, const TRect& bounds, LabelSink& sink) = 0;
  // Moves and sizes a label without repainting anything: the core
  // invalidates what must be drawn again.
  virtual void SetBounds(WindowHandle label, const TRect& bounds) = 0;

  // Marks the whole window for the next paint.
  virtual void Invalidate(WindowHandle window) = 0;
  // Paints whatever is pending before returning.
  virtual void Update(WindowHandle window) = 0;
  virtual void DestroyWindow(WindowHandle window) = 0;

  virtual TimerHandle CreateTimer(TimerSink& sink) = 0;
  // Starts a fresh period, replacing a running one; false when the system
  // has no timer left.
  virtual bool StartTimer(TimerHandle timer, unsigned milliseconds) = 0;
  virtual void StopTimer(TimerHandle timer) = 0;
  virtual void DestroyTimer(TimerHandle timer) = 0;

  // As the user's regional settings give it; may be empty.
  virtual String LocaleDecimalSeparator() = 0;
  virtual void ShowErrorBox(WindowHandle owner, const String& text) = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
  // Dispatches the next event, waiting for one if need be; false at the quit
  // message (simulated: when nothing is left to happen).
  virtual bool HandleMessage() = 0;
  // Posts the quit message.
  virtual void Quit() = 0;
};

}  // namespace vcl
