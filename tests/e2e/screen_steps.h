// Steps that change the screen under the running program, as Windows does:
// a new density (WM_DPICHANGED with the suggested rectangle in the program's
// memory), and new system colours.
#pragma once

#include <windows.h>

#include "pixels.h"
#include "session.h"
#include "undo_file.h"

namespace probe {

// The button face and window text changed as Windows programs change them,
// with SetSysColors, which on Windows changes them for the whole desktop.
// Where the system keeps each process's colours to itself (Wine 8), the
// program does not see that: then they are changed inside its process too.
// Put back when this goes; what they were is written to an undo file first
// (colours_undo.txt in the row's folder), which Undo applies.
class ProgramColours {
 public:
  ProgramColours(Session& s, FaceColours colours);
  ~ProgramColours();
  ProgramColours(const ProgramColours&) = delete;
  ProgramColours& operator=(const ProgramColours&) = delete;
  bool changed() const { return changed_; }
  bool inside() const { return inside_; }

  // Puts back what an undo file says and deletes it; false if there was none.
  static bool Undo(const std::wstring& undo_file);

 private:
  Session& s_;
  FaceColours old_;
  test_support::UndoFile undo_;
  bool inside_ = false;  // changed inside the program's process too
  bool changed_ = false;
};

// The rows start at the window's own density, whatever the screen has, and
// change it to half as dense again and twice: at 96 ppi, 144 and 192. At
// each the window goes where the system suggests, at the size a window
// started there has (StoredOuter), the label at the rule's size there.

// Own -> 1.5x -> own -> 2x -> own, each as the system suggests it, with the
// poll running; the round trips give back the same window and pixels.
void DensityThereAndBack(Session& s);
// The same changes, each asked first as Windows 10 1703 on asks a window
// that is per-monitor v2 (WM_GETDPISCALEDSIZE): the answer is the size a
// window started there has, and the change then suggests it, the window
// takes what was suggested, to the pixel.
void DensityAskingTheSize(Session& s);
// Maximised or minimised (sys_command: SC_MAXIMIZE, SC_MINIMIZE) at its own
// density, then 1.5x with the rectangle the window has suggested, as Windows
// suggests it there: it stays so, and restored it is what a normal window
// became. Then the same back to its own with the work area's corner moved
// in: the desk's own where its taskbar already moves it, or else moved (a
// taskbar at the top and the left) where the system's monitor follows it,
// and put back afterwards.
void DensityWhile(Session& s, WPARAM sys_command);
// Moves to monitors of other densities, as the system suggests them: each
// time somewhere else, and the window goes where it is told.
void DensityOnAnotherMonitor(Session& s);
// The change arrives while a get_temp runs a message loop: applied there.
void DensityInLoopingRead(Session& s);
// The change arrives in the close pause: not seen, and the exit is on time.
void DensityInClosePause(Session& s);
// New colours: the label shows them at once; put back, it shows the old again.
void NewSystemColours(Session& s);

}  // namespace probe
