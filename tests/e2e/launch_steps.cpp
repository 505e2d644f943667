#include "launch_steps.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "clock.h"
#include "desktop.h"
#include "layout_steps.h"
#include "steps.h"
#include "system_frame.h"
#include "text.h"

namespace probe {
using namespace test_support;
namespace {

constexpr wchar_t kUserWindowClass[] = L"ProbeUserWindow";
// Beside the probe: the fake built without get_temp (tests/e2e/CMakeLists.txt).
constexpr wchar_t kLibraryWithoutRead[] = L"fake_no_get_temp\\kelvralib.dll";

// Runs this thread's messages for a while: the user's window is ours.
void PumpFor(double ms) {
  WaitUntil(
      [] {
        PumpOwnMessages();
        return false;
      },
      ms, 10);
}

bool LabelFillsClient(HWND form) {
  const RECT all = ScreenRectOfClient(form), label = ScreenRectOfClient(LabelOf(form));
  return EqualRect(&all, &label) != 0;
}

void SendSysCommand(Session& s, WPARAM command) {
  PostMessageW(s.form(), WM_SYSCOMMAND, command, 0);
}

void RegisterUserWindowClass(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = kUserWindowClass;
  RegisterClassW(&wc);  // fails harmlessly when a step made one before
}

// Where the system maximises a window of the stored style at `beside`'s
// place, its window and its client area: a hidden window of the probe's
// own, made maximised. Nothing if the system did not maximise it.
std::optional<std::pair<RECT, RECT>> SystemMaximised(HWND beside) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterUserWindowClass(instance);
  RECT at{};
  GetWindowRect(beside, &at);
  const OwnWindow own(CreateWindowExW(0, kUserWindowClass, L"", kStoredStyle | WS_MAXIMIZE, at.left,
                                      at.top, at.right - at.left, at.bottom - at.top, nullptr,
                                      nullptr, instance, nullptr));
  if (!own.get() || !IsZoomed(own.get())) return std::nullopt;
  RECT window{};
  GetWindowRect(own.get(), &window);
  return std::pair{window, ScreenRectOfClient(own.get())};
}

// Why the system kept the foreground from the probe's window: Windows lets
// a process take it only while it has the foreground itself, was started by
// the process that has it, or was let by it (AllowSetForegroundWindow), or
// the foreground lock's time has run out (SPI_GETFOREGROUNDLOCKTIMEOUT).
// Wine lets any process take it.
std::string WhyNotInFront(HWND front) {
  DWORD process = 0, timeout = 0;
  if (front) GetWindowThreadProcessId(front, &process);
  SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
  const std::string who = front ? "the window in front, " + Quoted(WindowText(front)) +
                                      ", is process " + std::to_string(process) + "'s"
                                : "no window is in front";
  return "the system keeps the foreground from the probe's window (" + who +
         "; the foreground lock's time is " + std::to_string(timeout) +
         " ms): the probe runs neither in front nor started or let by the process in front";
}

// WC_ERR_INVALID_CHARS, which XP's headers lack: the UTF-8 code page is Windows 10's.
constexpr DWORD kInvalidCharsFail = 0x80;

// Under the UTF-8 code page (Windows 10 1903 on: "Use Unicode UTF-8 for
// worldwide language support") every name is ANSI, and the conversion takes
// neither WC_NO_BEST_FIT_CHARS nor a lost-letter flag: the name round-trips.
void ExpectOutsideAnsi(Session& s, const std::wstring& name) {
  const UINT ansi = GetACP();
  if (ansi == CP_UTF8) {
    const int bytes = WideCharToMultiByte(CP_ACP, kInvalidCharsFail, name.c_str(), -1, nullptr, 0,
                                          nullptr, nullptr);
    s.report.Expect(bytes > 0, "the folder's name is whole in the UTF-8 code page (65001)");
    s.report.PartNotRunHere(
        "that the program finds a folder whose name the ANSI code page cannot hold: under the "
        "UTF-8 code page (65001) it holds every name");
    return;
  }
  BOOL lost = FALSE;
  WideCharToMultiByte(ansi, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0, nullptr, &lost);
  s.report.Expect(lost != 0, "the folder's name has letters outside the ANSI code page (" +
                                 std::to_string(ansi) + ")");
}

// What Windows ends a process with whose imported DLL is missing.
constexpr DWORD kDllNotFound = 0xC0000135;  // STATUS_DLL_NOT_FOUND

}  // namespace

void ExpectRefusedWithoutLibrary(Session& s) {
  s.Start();
  HWND window = nullptr;
  WaitUntil([&] { return (window = FindForm(s.program().pid())) || !s.program().Running(); }, 15000,
            5);
  s.report.Expect(window == nullptr, "no TForm1 window appears");
  const auto code = s.WaitExit(15000);
  s.report.Require(code.has_value(), "the program ends by itself");
  char seen[16];
  std::snprintf(seen, sizeof seen, "0x%08lX", *code);
  s.report.Expect(*code == kDllNotFound, "the exit code is STATUS_DLL_NOT_FOUND (0xC0000135)",
                  seen);
}

UserWindow::UserWindow(Session& s) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterUserWindowClass(instance);
  // Away from the program's stored place, so it hides none of it.
  window_ =
      OwnWindow(CreateWindowExW(0, kUserWindowClass, L"the user's window", WS_OVERLAPPEDWINDOW, 420,
                                300, 200, 150, nullptr, nullptr, instance, nullptr));
  s.report.Require(window_.get() != nullptr, "the probe has a window of its own");
  ShowWindow(window_.get(), SW_SHOWNORMAL);
  SetForegroundWindow(window_.get());
  WaitUntil(
      [this] {
        PumpOwnMessages();
        return GetForegroundWindow() == window_.get();
      },
      1000, 10);
  PumpFor(100);
  front_ = GetForegroundWindow();
  if (front_ == window_.get())
    s.report.Note("the probe's window is in the foreground before the start");
  else
    s.report.PartNotRunHere("that the program leaves the focus with the user's window: " +
                            WhyNotInFront(front_));
}

void ExpectFocusKept(Session& s, const UserWindow& user) {
  HWND now = GetForegroundWindow();
  const char* seen = now == user.front() ? ""
                     : now == s.form()   ? "the program's window took it"
                                         : "another window has it";
  s.report.Expect(now == user.front(),
                  user.front() == user.get() ? "the user's window keeps the focus"
                                             : "the window in front keeps the focus",
                  seen);
}

void StartShownAs(Session& s, WORD show, bool shown) {
  s.Start({.show = show});
  s.WaitForm(15000, 1, shown);
}

void ExpectMaximised(Session& s) {
  HWND form = s.form();
  // At once, as found: a window shown normal first and maximised after fails here.
  s.report.Expect(IsZoomed(form) != 0, "the window is maximised");
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(form, &placement);
  s.report.Expect(placement.showCmd == SW_SHOWMAXIMIZED, "its placement says maximised",
                  "showCmd " + std::to_string(placement.showCmd));
  const RECT work = MonitorOf(form).rcWork, client = ScreenRectOfClient(form);
  const auto spans = [&](const RECT& r) {
    return r.left == work.left && r.right == work.right && r.bottom == work.bottom &&
           r.top > work.top;
  };
  // The system decides where a maximised window goes, and the frame it
  // leaves around the work area: the program takes what it gives.
  RECT window{};
  GetWindowRect(form, &window);
  const auto system = SystemMaximised(form);
  s.report.Expect(
      system && EqualRect(&system->first, &window) && EqualRect(&system->second, &client),
      "it is where the system maximises a window of its style" +
          (system ? ": " + Place(system->first) + ", client area " + Place(system->second)
                  : std::string(" (the probe's own window did not maximise)")),
      Place(window) + ", client area " + Place(client));
  if (system && !spans(system->second))
    s.report.PartNotRunHere("the system's own maximised window leaves a client area of " +
                            Place(system->second) + ", not the work area " + Place(work) +
                            " below the title bar");
  else
    s.report.Expect(spans(client),
                    "its client area spans the work area " + Place(work) + " below the title bar",
                    Place(client));
  s.report.Require(WaitUntil([&] { return LabelFillsClient(form); }, 2000, 5),
                   "the label fills the maximised client area");
}

void ExpectMinimisedOnTaskbar(Session& s, const std::wstring& title) {
  HWND form = s.form();
  s.report.Expect(IsIconic(form) != 0, "the window opens minimised");
  const bool listed = IsWindowVisible(form) && GetWindow(form, GW_OWNER) == nullptr &&
                      !(GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  s.report.Expect(listed, "it is a window the taskbar lists: visible, unowned, no tool window");
  s.report.Expect(s.Title() == title, "its title there is " + Quoted(title), Quoted(s.Title()));
}

void RestoreWindow(Session& s) {
  HWND form = s.form();
  // The style changes before the window moves: wait until it has left the
  // maximised or minimised place too, or a busy system shows it in between.
  RECT before{};
  GetWindowRect(form, &before);
  SendSysCommand(s, SC_RESTORE);
  s.report.Require(WaitUntil(
                       [&] {
                         RECT now{};
                         GetWindowRect(form, &now);
                         return !IsIconic(form) && !IsZoomed(form) && !EqualRect(&now, &before) &&
                                LabelFillsClient(form);
                       },
                       3000, 5),
                   "the window is restored (SC_RESTORE)");
}

void Minimise(Session& s) {
  SendSysCommand(s, SC_MINIMIZE);
  HWND form = s.form();
  s.report.Require(WaitUntil([&] { return IsIconic(form) != 0; }, 3000, 5),
                   "the window is minimised (SC_MINIMIZE)");
}

void ExpectStoredPlacement(Session& s, int ppi) {
  ExpectWindowGeometry(s, {192, 107}, StoredClient(ppi));
  RECT outer{};
  GetWindowRect(s.form(), &outer);
  const SIZE stored = StoredOuter(ppi);
  s.report.Expect(outer.right - outer.left == stored.cx && outer.bottom - outer.top == stored.cy,
                  "the window is " + std::to_string(stored.cx) + "x" + std::to_string(stored.cy) +
                      " at " + std::to_string(ppi) + " ppi",
                  Place(outer));
}

void ExpectPollWhileHidden(Session& s, const std::wstring& text) {
  s.report.Require(s.WaitCalls("get_temp", 2, 4000), "the poll runs: get_temp is called twice");
  WaitForText(s, text);
  s.report.Expect(!IsWindowVisible(s.form()), "the window is still hidden");
}

double EndSessionByMessages(Session& s) {
  DWORD_PTR agreed = 0;
  const bool answered = SendMessageTimeoutW(s.form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                            SMTO_ABORTIFHUNG, 3000, &agreed) != 0;
  s.report.Require(answered && agreed, "the program agrees to end the session");
  // Not waited for: the program answers once its close has run.
  SendNotifyMessageW(s.form(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  return NowMs();
}

std::wstring MoveProgramTo(Session& s, const std::wstring& name) {
  const std::wstring folder = s.dir() + L"\\" + name, work = s.dir() + L"\\work";
  ExpectOutsideAnsi(s, name);
  s.report.Require(CreateDirectoryW(folder.c_str(), nullptr) != 0,
                   "the folder " + Quoted(name) + " is made");
  for (const wchar_t* file : {L"thermometer.exe", L"kelvralib.dll", L"kelvra_script.txt"}) {
    const bool moved =
        MoveFileW((s.dir() + L"\\" + file).c_str(), (folder + L"\\" + file).c_str()) != 0;
    s.report.Require(moved, Utf8(file) + " is moved there");
  }
  s.SetProgramDir(folder);
  s.report.Require(CreateDirectoryW(work.c_str(), nullptr) != 0, "the working folder is made");
  const std::wstring broken = work + L"\\kelvralib.dll";
  s.report.Require(CopyFileW(BesideProbe(kLibraryWithoutRead).c_str(), broken.c_str(), TRUE) != 0,
                   "a kelvralib.dll without get_temp is in the working folder");
  return work;
}

}  // namespace probe
