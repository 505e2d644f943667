#include "screen_steps.h"

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>

#include "clock.h"
#include "density.h"
#include "desktop.h"
#include "files.h"
#include "in_program.h"
#include "launch_steps.h"
#include "layout_steps.h"
#include "loop_steps.h"
#include "maximised_drawing.h"
#include "picture_check.h"
#include "remote.h"
#include "row_files.h"
#include "steps.h"
#include "system_frame.h"
#include "user_separator.h"
#include "window_class_steps.h"
#include "work_area_tweak.h"

namespace probe {
using namespace test_support;
namespace {

// The densities a row moves the window to: its own screen's, whatever that
// is, half as dense again and twice. Each is reached from below and left
// back down, as Windows rounds a change up and back to the start exactly.
int HalfAsDenseAgain(int ppi) {
  return ppi * 3 / 2;
}

// SetSysColors inside the program's process.
bool SetColoursInProgram(HANDLE process, FaceColours colours) {
  const ColourChange change{2, {COLOR_BTNFACE, COLOR_WINDOWTEXT}, {colours.face, colours.text}};
  RemoteMemory remote_change(process, &change, sizeof change);
  if (!remote_change.get()) return false;
  const auto applied = RunInProgram(process, "ApplySysColors", remote_change.get());
  if (!applied) remote_change.Keep();
  return applied == 1u;
}

// SetSysColors for the face and the text, from here: the whole desktop on
// Windows, only the processes that start later under Wine 8.
void SetFaceColours(FaceColours colours) {
  const int elements[] = {COLOR_BTNFACE, COLOR_WINDOWTEXT};
  const COLORREF values[] = {colours.face, colours.text};
  SetSysColors(2, elements, values);
}

// The button face as the program's own process sees it: GetSysColor run
// there as a thread (user32 sits where it sits here), its answer the
// thread's exit code. CLR_INVALID if it could not be asked.
COLORREF ProgramFaceColour(HANDLE process) {
  const void* get =
      reinterpret_cast<const void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSysColor"));
  const auto face =
      RunRemoteThread(process, get, reinterpret_cast<void*>(std::uintptr_t{COLOR_BTNFACE}), 5000);
  return face ? static_cast<COLORREF>(*face) : CLR_INVALID;
}

// The window where and as large as the change put it, the label filling its
// client area.
void ExpectPlacedAtDensity(Session& s, int ppi, const RECT& outer) {
  const RECT shown = WindowRect(s.form());
  s.report.Expect(EqualRect(&shown, &outer) != 0,
                  "at " + std::to_string(ppi) + " ppi the window is " + Place(outer), Place(shown));
  RECT client{}, label{};
  GetClientRect(s.form(), &client);
  GetClientRect(LabelOf(s.form()), &label);
  s.report.Expect(EqualRect(&client, &label) != 0,
                  "the label fills the " + Size(client) + " client area", Size(label));
}

// That, and the label drawn at the rule's size at the new density; its
// pictures named for `tag`, or else for the density.
LabelShot ExpectAtDensity(Session& s, const std::wstring& text, int ppi, const RECT& outer,
                          const std::string& tag = "") {
  ExpectPlacedAtDensity(s, ppi, outer);
  return ExpectLabelAtRuleSize(s, text, tag.empty() ? std::to_string(ppi) + "ppi" : tag, ppi);
}

// The same for a maximised window; its drawing only where the system draws a
// maximised window where it says it is (CheckMaximisedDrawing).
void ExpectMaximisedAtDensity(Session& s, int ppi, const RECT& outer, const std::string& tag,
                              const MaximisedDrawing& system) {
  ExpectPlacedAtDensity(s, ppi, outer);
  if (DrawsMaximisedRight(
          s, system,
          "the maximised label's drawing at " + std::to_string(ppi) + " ppi (" + tag + ")"))
    ExpectLabelAtRuleSize(s, Shown(235), tag, ppi);
}

RECT WorkAreaOf(HWND window) {
  return MonitorOf(window).rcWork;
}

// The same, with the work area's corner moved in, as a taskbar at the top
// and one at the left would leave it: a window placement's rectangles are
// then no longer the screen's, and a restore after the change must still
// put the window back where it was. A desk whose taskbar already leaves the
// work area so runs it as it is; on another the probe moves the work area,
// and where the system's monitor does not follow SPI_SETWORKAREA (Wine's
// virtual desktop), that part is not run.
void DensityWhileWorkAreaMoved(Session& s, WPARAM sys_command, int from, int to,
                               const MaximisedDrawing& system) {
  const bool maximise = sys_command == SC_MAXIMIZE;
  const auto stands = [&] { return maximise ? IsZoomed(s.form()) : IsIconic(s.form()); };
  const std::string state = maximise ? "maximised" : "minimised";
  const MONITORINFO monitor = MonitorOf(s.form());
  const RECT work = monitor.rcWork;
  const bool desk_moved = work.left != monitor.rcMonitor.left || work.top != monitor.rcMonitor.top;
  const RECT moved =
      desk_moved ? work : RECT{work.left + 64, work.top + 48, work.right, work.bottom};
  std::optional<WorkAreaTweak> tweak;
  if (desk_moved) {
    s.report.Note("the desk's work area, " + Place(work) + ", starts off its monitor's corner, " +
                  Place(monitor.rcMonitor) + ": the round runs with it");
  } else {
    tweak.emplace(moved, s.dir() + L"\\" + kWorkAreaUndoFile);
    s.report.Require(tweak->ok(), "SPI_SETWORKAREA moves the work area to " + Place(moved));
  }
  const RECT now = WorkAreaOf(s.form());
  if (!EqualRect(&now, &moved)) {
    s.report.PartNotRunHere("with the work area moved to " + Place(moved) +
                            ": SPI_SETWORKAREA took it, but the monitor's work area "
                            "(GetMonitorInfoW) stays " +
                            Place(now));
    return;
  }
  const RECT normal = StoredSizeAt(Suggested(s.form(), from, to), to);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(s.form(), WM_SYSCOMMAND, sys_command, 0, SMTO_NORMAL, 3000, &result);
  s.report.Require(stands() != 0, "with the work area moved the window is " + state);
  if (maximise) ExpectMaximised(s);
  const RECT had = WindowRect(s.form());
  s.report.Require(SendDensityChange(s.program().handle(), s.form(), to, had, 3000),
                   "the program answers WM_DPICHANGED for " + std::to_string(to) + " ppi, " +
                       Place(had) + " suggested");
  s.report.Expect(stands() != 0, "it stays " + state);
  if (maximise) ExpectMaximisedAtDensity(s, to, had, state + "_moved", system);
  RestoreWindow(s);
  ExpectAtDensity(s, Shown(235), to, normal, "restored_moved");
  const RECT after = WorkAreaOf(s.form());
  s.report.Expect(EqualRect(&after, &moved) != 0, "the work area stayed " + Place(moved),
                  Place(after));
}

}  // namespace

ProgramColours::ProgramColours(Session& s, FaceColours colours)
    : s_(s), old_(SystemFaceColours()), undo_(s.dir() + L"\\" + kColoursUndoFile) {
  // Nothing changes unless the way back is on disk.
  char undo[32];
  std::snprintf(undo, sizeof undo, "%06lX %06lX\n", old_.face, old_.text);
  if (!undo_.Save(undo)) return;
  SetFaceColours(colours);
  if (ProgramFaceColour(s.program().handle()) == colours.face) {
    changed_ = true;
    return;
  }
  changed_ = inside_ = SetColoursInProgram(s.program().handle(), colours);
}

ProgramColours::~ProgramColours() {
  if (!undo_.saved()) return;
  if (inside_ && s_.program().Running()) SetColoursInProgram(s_.program().handle(), old_);
  SetFaceColours(old_);
}

bool ProgramColours::Undo(const std::wstring& undo_file) {
  return UndoFile::PutBack(undo_file, [](const std::string& undo) {
    Words words(undo);
    const std::string face = words.Next(), text = words.Next();
    if (!text.empty())
      SetFaceColours({static_cast<COLORREF>(ParseNumber(face, 16)),
                      static_cast<COLORREF>(ParseNumber(text, 16))});
  });
}

void DensityAskingTheSize(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, Shown(235));
  if (!SystemAsksScaledSize(s.form())) {
    s.report.PartNotRunHere(
        "the program's window is not per-monitor v2 here (Windows 10 1703 on): the system "
        "sends no WM_GETDPISCALEDSIZE");
    CloseAndExpectExit(s);
    return;
  }
  const int own = s.ppi();
  // Through 1.25x to 1.5x: scaled from what it has, the size would drift a
  // pixel from what a window started there has.
  for (int to : {own * 5 / 4, own * 3 / 2, 2 * own, own}) {
    const RECT had = WindowRect(s.form());
    SIZE size{had.right - had.left, had.bottom - had.top};
    s.report.Require(AskScaledSize(s.program().handle(), s.form(), to, size, 3000),
                     "the program answers WM_GETDPISCALEDSIZE for " + std::to_string(to) + " ppi");
    const SIZE stored = StoredOuter(to);
    s.report.Expect(size.cx == stored.cx && size.cy == stored.cy,
                    "it answers the size a window started at " + std::to_string(to) + " ppi has, " +
                        std::to_string(stored.cx) + "x" + std::to_string(stored.cy),
                    std::to_string(size.cx) + "x" + std::to_string(size.cy));
    // As the system then suggests it: the answer's size, where the window is.
    const RECT suggested{had.left, had.top, had.left + size.cx, had.top + size.cy};
    s.report.Require(SendDensityChange(s.program().handle(), s.form(), to, suggested, 3000),
                     "the program answers WM_DPICHANGED for " + std::to_string(to) + " ppi, " +
                         Place(suggested) + " suggested");
    const RECT took = WindowRect(s.form());
    s.report.Expect(EqualRect(&took, &suggested) != 0,
                    "the window takes the rectangle suggested, " + Place(suggested), Place(took));
    ExpectAtDensity(s, Shown(235), to, suggested, "asked_" + std::to_string(to));
  }
  CloseAndExpectExit(s);
}

void DensityThereAndBack(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, Shown(235));
  const RECT design = WindowRect(s.form());
  const LabelShot start = ExpectLabelAtRuleSize(s, Shown(235), "start");
  const int own = s.ppi();
  int ppi = own;
  for (int to : {HalfAsDenseAgain(own), own, 2 * own, own}) {
    const RECT suggested = Suggested(s.form(), ppi, to);
    s.report.Require(SendDensityChange(s.program().handle(), s.form(), to, suggested, 3000),
                     "the program answers WM_DPICHANGED for " + std::to_string(to) + " ppi, " +
                         Place(suggested) + " suggested");
    ppi = to;
    // Where suggested, at the size a window started there has.
    const LabelShot shot = ExpectAtDensity(s, Shown(235), ppi, StoredSizeAt(suggested, ppi));
    if (ppi != own) {
      ExpectOwnIcon(s, ppi);  // drawn for the new density
      continue;
    }
    const RECT back = WindowRect(s.form());
    s.report.Expect(
        EqualRect(&back, &design) != 0,
        "back at " + std::to_string(own) + " ppi the window is " + Place(design) + " again",
        Place(back));
    const int differing =
        shot.shown.width == start.shown.width && shot.shown.height == start.shown.height
            ? CountDifferent(shot.shown, start.shown,
                             RECT{0, 0, start.shown.width, start.shown.height})
            : -1;
    if (!s.report.Expect(differing == 0, "and the label's pixels are the ones it had at the start",
                         std::to_string(differing) + " px differ")) {
      const std::wstring stem = s.dir() + L"\\" + Wide(s.report.prefix()) + L"-back";
      if (SaveBmp(start.shown, stem + L"-expected.bmp") &&
          SaveBmp(shot.shown, stem + L"-client.bmp"))
        ShowFailedDrawing(s, stem + L"-expected.bmp", start.shown, stem + L"-client.bmp",
                          shot.shown, Compare::EXACT);
    }
  }
  ExpectReadSpacing(s, 4, 900, 1200);
  CloseAndExpectExit(s);
}

void DensityWhile(Session& s, WPARAM sys_command) {
  const bool maximise = sys_command == SC_MAXIMIZE;
  const auto stands = [&] { return maximise ? IsZoomed(s.form()) : IsIconic(s.form()); };
  const std::string state = maximise ? "maximised" : "minimised";
  const MaximisedDrawing system = maximise ? CheckMaximisedDrawing() : MaximisedDrawing{};
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, Shown(235));
  const int own = s.ppi(), to = HalfAsDenseAgain(own);
  // What the change gives a window that stays normal (the dpi_change row).
  const RECT normal = StoredSizeAt(Suggested(s.form(), own, to), to);
  // Sent, not posted: it returns once the window is there, sized and laid out.
  DWORD_PTR result = 0;
  SendMessageTimeoutW(s.form(), WM_SYSCOMMAND, sys_command, 0, SMTO_NORMAL, 3000, &result);
  s.report.Require(stands() != 0, "the window is " + state);
  const RECT had = WindowRect(s.form());
  s.report.Require(SendDensityChange(s.program().handle(), s.form(), to, had, 3000),
                   "the program answers WM_DPICHANGED for " + std::to_string(to) + " ppi, " +
                       Place(had) + " suggested");
  s.report.Expect(stands() != 0, "it stays " + state);
  if (maximise) ExpectMaximisedAtDensity(s, to, had, state, system);  // filling its monitor
  RestoreWindow(s);
  ExpectAtDensity(s, Shown(235), to, normal, "restored");
  // Back to its own density, the same way, with the work area moved.
  DensityWhileWorkAreaMoved(s, sys_command, to, own, system);
  CloseAndExpectExit(s);
}

void DensityOnAnotherMonitor(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, Shown(235));
  const LabelShot start = ExpectLabelAtRuleSize(s, Shown(235), "start");
  // To a denser monitor to the right and down, then one of its own density
  // back left.
  const int own = s.ppi();
  int ppi = own;
  for (const auto& [to, dx, dy] :
       {std::tuple{HalfAsDenseAgain(own), 300, 120}, std::tuple{own, -250, -60}}) {
    RECT suggested = Suggested(s.form(), ppi, to);
    OffsetRect(&suggested, dx, dy);
    s.report.Require(SendDensityChange(s.program().handle(), s.form(), to, suggested, 3000),
                     "the program answers WM_DPICHANGED for " + std::to_string(to) + " ppi, " +
                         Place(suggested) + " suggested");
    ppi = to;
    ExpectAtDensity(s, Shown(235), ppi, StoredSizeAt(suggested, ppi));
  }
  const LabelShot back = ExpectLabelAtRuleSize(s, Shown(235), "back", own);
  s.report.Expect(back.differing == 0 && back.shown.width == start.shown.width &&
                      back.shown.height == start.shown.height,
                  "back at " + std::to_string(own) + " ppi the label is as it was at the start");
  CloseAndExpectExit(s);
}

void DensityInLoopingRead(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  s.report.Require(WaitUntil([&] { return !LoopsIn(s.Calls(), "get_temp").empty(); }, 4000, 5),
                   "a get_temp starts its message loop");
  const int own = s.ppi(), to = HalfAsDenseAgain(own);
  const RECT suggested = Suggested(s.form(), own, to);
  s.report.Require(SendDensityChange(s.program().handle(), s.form(), to, suggested, 1000),
                   "the program answers WM_DPICHANGED inside the get_temp's loop");
  const double answered = NowMs();
  // The read has not returned yet.
  ExpectAtDensity(s, L"Label1", to, StoredSizeAt(suggested, to));
  std::vector<Loop> loops;
  WaitUntil([&] { return !(loops = LoopsIn(s.Calls(), "get_temp")).empty() && loops[0].end > 0; },
            4000, 5);
  s.report.Require(!loops.empty() && loops[0].end > 0, "the get_temp's loop ends");
  s.report.Expect(answered < loops[0].end, "the change was applied while that loop ran",
                  Ms(loops[0].end - answered) + " before its end");
  CloseAndExpectExit(s);
}

void DensityInClosePause(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, Shown(235));
  const RECT before = WindowRect(s.form());
  const double closed = s.Close();
  s.report.Require(WaitUntil([&] { return s.Title() == L"un load Ok"; }, 3000, 5),
                   "the close pause starts");
  const int to = HalfAsDenseAgain(s.ppi());
  const bool answered =
      SendDensityChange(s.program().handle(), s.form(), to, Suggested(s.form(), s.ppi(), to), 1000);
  s.report.Expect(!answered, "WM_DPICHANGED gets no answer in the pause: the thread sleeps");
  std::string moved;
  while (s.program().Running() && NowMs() < closed + 4000) {
    const RECT now = WindowRect(s.form());
    if (IsWindow(s.form()) && !EqualRect(&now, &before) && moved.empty()) moved = Place(now);
    Sleep(20);
  }
  s.report.Expect(moved.empty(), "the window stays " + Place(before) + " until it goes", moved);
  ExpectExitAfter(s, closed);
}

// At another separator than the user's (the row's regional settings), so
// that a run cut short here leaves two settings changed at once, as the
// kit's tests need.
void NewSystemColours(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, Shown(235));
  ExpectLabelAtRuleSize(s, Shown(235), "before");
  const FaceColours contrast{RGB(0, 0, 0), RGB(255, 255, 255)};  // as a high-contrast theme
  {
    ProgramColours colours(s, contrast);
    s.report.Require(colours.changed(), "SetSysColors changes the program's face and text colours");
    s.report.Note(colours.inside()
                      ? "the program kept its own colours (per process): changed there too"
                      : "the program saw the new colours at once");
    ExpectLabelAtRuleSize(s, Shown(235), "new_colours", std::nullopt, contrast);
  }
  ExpectLabelAtRuleSize(s, Shown(235), "colours_back");
  CloseAndExpectExit(s);
}

}  // namespace probe
