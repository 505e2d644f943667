#include "row_cases.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "clock.h"
#include "density.h"
#include "desktop.h"
#include "handle_steps.h"
#include "handles.h"
#include "launch_steps.h"
#include "layout_steps.h"
#include "loop_steps.h"
#include "maximised_drawing.h"
#include "monitor_steps.h"
#include "older_windows.h"
#include "screen_steps.h"
#include "settings_steps.h"
#include "steps.h"
#include "system_frame.h"
#include "tenths.h"
#include "user_separator.h"
#include "window_class_steps.h"
#include "window_corners.h"

namespace probe {
using namespace test_support;
namespace {

const RegistryValue kHighDensity{L"Control Panel\\Desktop", L"LogPixels", DWORD{144}};

// An open that fails keeps "Label1" up for good; an open that works shows 23.5.
constexpr char kLabelStays[] = "load 0\nunload 1\n";
constexpr char kFixedReading[] = "load 1\nunload 1\ntemp 1 235 0\n";
// The label's stored font, 14 pt (19 px at 96 ppi), at `ppi`.
RuleFont StoredFont(int ppi) {
  return {14, MulDiv(19, ppi, 96)};
}

// The rule's font for the client area the stored outer size leaves at
// `ppi`: 37 pt (49 px) in the classic frame's 75 px at 96.
RuleFont StoredRuleFont(int ppi) {
  return RuleFontFor(StoredClient(ppi).cy, ppi);
}

// The system refuses the program a window of window_class (the fake's CBT
// hook): the error box says which, and once it is dismissed the program ends
// with exit code 1, having made no call into the sensor library.
RowCase WindowRefusedRow(const std::string& window_class, const wchar_t* box) {
  return {.script = "refuse_window " + window_class + "\n",
          .steps =
              [=](Session& s) {
                s.Start();
                DismissErrorBox(s, box, 15000);
                const auto code = s.WaitExit(5000);
                s.report.Require(code.has_value(), "the program ends once the box is dismissed");
                s.report.Expect(*code == 1, "the exit code is 1", std::to_string(*code));
                const auto log = s.Calls();
                const auto refused = CallsNamed(log, "refused");
                s.report.Expect(
                    refused.size() == 1 && refused[0].args == std::vector{window_class},
                    "the system refused one window, of class " + window_class + " (the fake's log)",
                    refused.empty() ? "none refused" : refused.back().line);
                const auto calls = SensorCalls(log);
                s.report.Expect(calls.empty(), "no call into the sensor library",
                                calls.empty() ? "" : calls.front().line);
              },
          .opens = false};
}

// A fault in the first tick (the fake's answer) is shown, the window
// carries on, and the poll stops.
void ExpectFaultInTickShown(Session& s, const std::string& fault, const BoxText& text) {
  StartAndExpectTitle(s, L"load Ok");
  DismissErrorBox(s, text, 5000);
  ExpectAnswered(s, "get_temp", fault);
  s.report.Require(s.program().Running(), "the program keeps running after the box");
  s.report.Expect(s.Title() == L"load Ok", "the title still reads \"load Ok\"", Quoted(s.Title()));
  ExpectNoReadFor(s, 2500);
  s.report.Expect(s.Calls("get_temp").size() == 1, "get_temp was called once");
}

constexpr char kThreeReadings[] = "temp 1 1 0\ntemp 1 65535 0\ntemp 1 235 0\n";
const std::vector<unsigned> kThreeRaw = {1, 65535, 235};  // the readings of kThreeReadings

// "Label1", then each reading as the user's separator shows it.
std::vector<std::wstring> LabelThenReadings(const std::vector<unsigned>& tenths) {
  std::vector<std::wstring> texts = {L"Label1"};
  for (const unsigned reading : tenths) texts.push_back(Shown(reading));
  return texts;
}
// Whether DEP keeps data from running in the program's process, as the
// system says (XP SP3 and later); nothing where it cannot say.
std::optional<bool> DepOnFor(HANDLE process) {
  constexpr DWORD kDepEnabled = 1;  // PROCESS_DEP_ENABLE, which the XP headers hide
  using GetPolicy = BOOL(WINAPI*)(HANDLE, LPDWORD, PBOOL);
  static const auto get = SystemFunction<GetPolicy>(L"kernel32.dll", "GetProcessDEPPolicy");
  DWORD flags = 0;
  BOOL permanent = FALSE;
  if (!get || !get(process, &flags, &permanent)) return std::nullopt;
  return (flags & kDepEnabled) != 0;
}

// Whether this system takes the current folder out of the DLL search order
// for SetDllDirectoryW(L"") (Windows does, from XP SP1), tried in the probe's
// own process with `dir` current, which holds `name`; put back after.
bool SystemDropsCurrentFolder(const std::wstring& dir, const wchar_t* name) {
  using SetDirectory = BOOL(WINAPI*)(LPCWSTR);
  static const auto set = SystemFunction<SetDirectory>(L"kernel32.dll", "SetDllDirectoryW");
  if (!set) return false;
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  SetCurrentDirectoryW(dir.c_str());
  set(L"");
  // As a data file: found as a DLL is, but none of its code runs.
  const HMODULE found = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  set(nullptr);
  SetCurrentDirectoryW(before);
  if (found) FreeLibrary(found);
  return found == nullptr;
}

// The system's DEP policy: whether it puts DEP on for programs that did not
// ask for it (AlwaysOn, OptOut); false where it leaves it to them or cannot say.
bool DepForcedBySystem() {
  using GetPolicy = int(WINAPI*)();
  static const auto get = SystemFunction<GetPolicy>(L"kernel32.dll", "GetSystemDEPPolicy");
  const int policy = get ? get() : -1;
  return policy == 1 || policy == 3;
}

void DataPageCodeInRead(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  const std::optional<bool> dep = DepOnFor(s.program().handle());
  s.report.Note(std::string("the system says DEP is ") +
                (dep ? (*dep ? "on" : "off") : "(not said)") + " for the program");
  if (DepForcedBySystem()) {
    // The system runs every program with DEP: the library's code cannot
    // run, and its fault is the guard's to show.
    s.report.PartNotRunHere(
        "DEP is on for every program here, so the library's data-page code "
        "cannot run; its fault is shown instead");
    DismissErrorBox(s, BoxText([](const Session& session) {
                      const auto logged = session.Calls("data_code");
                      const std::wstring at = logged.empty() || logged[0].answer.size() < 2
                                                  ? L"(no data_code line in the fake's log)"
                                                  : Wide(logged[0].answer[1]);
                      return L"Access violation at address " + at +
                             L" in module ''. Execution of address " + at;
                    }),
                    5000);
    CloseAndExpectExit(s);
    return;
  }
  ExpectLabelTexts(s, LabelThenReadings({235}), 6000);
  const auto ran = s.Calls("data_code");
  s.report.Expect(
      !ran.empty() && ran.size() >= 2 && ran[1].answer == std::vector<std::string>{"ran"},
      "the library ran the code it wrote to a data page (the fake's log)",
      ran.empty() ? "never called" : ran.back().line);
  CloseAndExpectExit(s);
}

const std::vector<std::string> kEveryExport = {"load_kelvra", "get_temp", "unload_kelvra"};

// What the fake's log shows of a habit: its lines for which calls, and what they hold.
struct Acted {
  std::string habit;
  std::vector<std::string> calls;
  std::string pairs;
};

// Readings the library leaves a floating-point register in another state
// for, at its load and after each call (the script's line), as its log shows
// (each of `found`, as ExpectActed takes it): the text follows the rule.
RowCase FloatingPointHabit(const std::string& line, std::vector<Acted> found) {
  return {.script = line + "\n" + kThreeReadings, .steps = [found](Session& s) {
            StartAndExpectTitle(s, L"load Ok");
            ExpectLabelTexts(s, LabelThenReadings(kThreeRaw), 6000);
            CloseThroughPause(s, L"un load Ok", false);
            for (const Acted& acted : found) ExpectActed(s, acted.habit, acted.calls, acted.pairs);
          }};
}

const std::vector<std::string> kLoadAndCalls = {"dll_main", "load_kelvra", "get_temp",
                                                "unload_kelvra"};

RowCase FpuHabit(const std::string& control) {
  return FloatingPointHabit("fpu " + control,
                            {{"x87", kLoadAndCalls, "cw " + control + " zero_divide 1"}});
}

// Each call finds the program's own MXCSR again (every exception masked,
// round to nearest, no flush-to-zero: 0x1F80): the first by the program's
// start (or, under Wine, Wine's), the others by the guard.
RowCase MxcsrHabit(const std::string& mxcsr) {
  return FloatingPointHabit("mxcsr " + mxcsr, {{"mxcsr", kLoadAndCalls, "left " + mxcsr},
                                               {"mxcsr", kEveryExport, "found 0x1F80"}});
}

// The end of the session asked by the messages Windows sends: the program
// refuses it inside the call, and Windows then tells it the end is off.
bool EndSessionRefused(Session& s) {
  DWORD_PTR agreed = 1;
  const bool answered = SendMessageTimeoutW(s.form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                            SMTO_ABORTIFHUNG, 3000, &agreed) != 0;
  SendNotifyMessageW(s.form(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  return answered && !agreed;
}

// Wine ends the session: refused, wineboot gives up (exit code 1) and ends nothing.
bool WindowsSessionEndRefused(Session& s) {
  ChildProcess wineboot = EndWindowsSession(s);
  const auto code = wineboot.WaitExit(10000);
  s.report.Note("wineboot --end-session " +
                (code ? "exit code " + std::to_string(*code) : std::string("still running")));
  return code.has_value() && *code != 0 && s.program().Running();
}

// A library with a careless habit on every call: the readings are exact,
// nothing is shown in an error box, and the close runs as it should.
void ExpectReadingsDespiteHabit(Session& s, const std::vector<unsigned>& readings) {
  const std::vector<std::wstring> texts = LabelThenReadings(readings);
  StartAndExpectTitle(s, L"load Ok");
  ExpectLabelTexts(s, texts, 6000);
  // The poll goes on, and the same answer shows the same text.
  const size_t reads = texts.size() + 1;
  s.report.Expect(s.WaitCalls("get_temp", reads, 3000),
                  "the poll goes on to read " + std::to_string(reads) + " times");
  const auto label = s.Label();
  s.report.Expect(label == texts.back(), "the label still reads " + Quoted(texts.back()),
                  label ? Quoted(*label) : "no answer");
  s.report.Expect(FindErrorBox(s.program().pid()) == nullptr, "no error box");
  CloseThroughPause(s, L"un load Ok", false);
}

// Windows ends the session while the program polls, or in the pause of the
// user's close: the close sequence runs once, in full, and wineboot finishes.
void ExpectSessionEnd(Session& s, bool user_closes_first) {
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, Shown(235));
  std::optional<ChildProcess> wineboot;
  ExpectPauseAfter(
      s,
      [&] {
        const double begun = user_closes_first ? s.Close() : NowMs();
        if (user_closes_first) s.WaitCalls("unload_kelvra", 1, 3000);
        wineboot = EndWindowsSession(s);
        return begun;
      },
      L"un load Ok", true);
  const auto code = wineboot->WaitExit(10000);
  s.report.Expect(code == 0u, "wineboot --end-session finishes",
                  code ? "exit code " + std::to_string(*code) : "still running");
}

// One kind of failed open: the label stays and nothing is read.
RowCase OpenFails(int status) {
  return {.script = "load " + std::to_string(status) + "\nunload 1\n", .steps = [](Session& s) {
            StartAndExpectTitle(s, L"load false");
            ExpectNoReadFor(s, 2500);
            s.report.Expect(s.Label() == L"Label1", "the label still reads \"Label1\"");
            CloseAndExpectExit(s);
          }};
}

// A fault (the fake's answer) in the first read, shown in the box as text.
RowCase TickFault(const std::string& fault, const BoxText& text) {
  return {.script = "temp " + fault + "\n", .steps = [fault, text](Session& s) {
            ExpectFaultInTickShown(s, fault, text);
            CloseAndExpectExit(s);
          }};
}

// Habits of real libraries, most in both conventions (the _cdecl rows run
// with the __cdecl build of the fake, as rows.def says): readings 1, 65535
// and 235 show whether the x87 still computes in 80 bits, and the registers
// whether the program survives at all. The fake's log shows the habit acted.
RowCase Habit(std::string script, Acted acted, std::vector<unsigned> readings = kThreeRaw) {
  return {.script = std::move(script),
          .steps = [acted = std::move(acted), readings = std::move(readings)](Session& s) {
            ExpectReadingsDespiteHabit(s, readings);
            ExpectActed(s, acted.habit, acted.calls, acted.pairs);
          }};
}

const Acted kRegistersChanged{"regs", kEveryExport,
                              "ebx 0x0BADB0B5 esi 0x0BAD5151 edi 0x0BADD1D1 df 1"};
const Acted kEbpChanged{"regs", kEveryExport,
                        "ebx 0x0BADB0B5 esi 0x0BAD5151 edi 0x0BADD1D1 ebp 0x0BADEB9E df 1"};

Acted Written(int bytes) {
  return {"written", {"get_temp"}, std::to_string(bytes) + " bytes"};
}

// What this system does with a fault in a window procedure it called back
// (WM_CREATE, from inside CreateWindowExW): 32-bit Windows passes it on to
// the caller's handlers; 64-bit Windows swallows it unless the program asks
// for it to be passed on, which it can from Windows 7 SP1 on
// (SetProcessUserModeExceptionPolicy), and ours does.
bool SystemPassesCallbackFaultsOn() {
  using IsWow64 = BOOL(WINAPI*)(HANDLE, BOOL*);
  const auto is_wow64 = SystemFunction<IsWow64>(L"kernel32.dll", "IsWow64Process");
  BOOL wow64 = FALSE;
  if (!is_wow64 || !is_wow64(GetCurrentProcess(), &wow64) || !wow64) return true;
  return SystemFunction<void (*)()>(L"kernel32.dll", "SetProcessUserModeExceptionPolicy") !=
         nullptr;
}

// The library's own window faults as the system creates it, inside `call`:
// where the system passes the fault on, the guard shows it and the program
// goes on as after any fault in that call; where it swallows it, the call
// answers as if nothing had happened (the fake's log says so), and so does
// the program. Either way the close runs as it should.
RowCase FaultInOwnWindow(const std::string& call) {
  const std::string op = call == "load_kelvra" ? "load" : "temp";
  return {.script = "window_fault " + op + "\ntemp 1 235 0\n", .steps = [call](Session& s) {
            const bool passed_on = SystemPassesCallbackFaultsOn();
            s.report.Note(passed_on ? "this system passes the fault on to the program"
                                    : "this system swallows the fault");
            if (passed_on && call == "load_kelvra") {
              s.Start();
              DismissErrorBox(s, LibraryWriteFault(), 15000);
              s.WaitForm(5000);
              ExpectNoReadFor(s, 2500);
            } else if (passed_on) {
              StartAndExpectTitle(s, L"load Ok");
              DismissErrorBox(s, LibraryWriteFault(), 5000);
              ExpectNoReadFor(s, 2500);
            } else {
              StartAndExpectTitle(s, L"load Ok");
              WaitForText(s, Shown(235));
              s.report.Expect(FindErrorBox(s.program().pid()) == nullptr, "no error box");
            }
            const auto faulted = CallsNamed(s.Calls(), "window_fault");
            const bool created = !faulted.empty() && faulted[0].answer.at(0) == "WM_CREATE";
            s.report.Expect(
                created && faulted[0].args == std::vector{call},
                "the library's window procedure faulted in " + call + " (the fake's log)",
                faulted.empty() ? "no window_fault line" : faulted[0].line);
            const bool swallowed = faulted.size() > 1 && faulted[1].answer.at(0) == "swallowed";
            s.report.Expect(swallowed != passed_on,
                            passed_on ? "CreateWindowExW never returned to the library"
                                      : "CreateWindowExW returned to the library",
                            faulted.size() > 1 ? faulted[1].line : "no second window_fault line");
            CloseAndExpectExit(s);
          }};
}

using rows::Row;

// Each row's script and steps: a row without a case here, or a case without
// a row, does not compile.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
RowCase MakeRow(Row row) {
  switch (row) {
    case Row::open_ok:
      return {.script = kFixedReading, .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                ExpectFirstReading(s, Shown(235));
                CloseThroughPause(s, L"un load Ok", true);
              }};
    case Row::own_icon:
      // The floor runs open_ok too, and has no icon of its own: a row apart.
      return {.script = kFixedReading, .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                ExpectOwnIcon(s, WindowPixelsPerInch(s.form()));
                ExpectArrowCursor(s);
                CloseAndExpectExit(s);
              }};
    case Row::release_fails:
      return {.script = "load 1\nunload 0\n", .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                CloseThroughPause(s, L"load Ok", false);
              }};
    case Row::close_at_once:
      return {.script = "load 1\nunload 1\n", .steps = [](Session& s) {
                s.Start();
                s.WaitForm(15000, 1);
                CloseAndExpectExit(s);
                s.report.Expect(s.Calls("get_temp").empty(), "no get_temp call");
              }};
    case Row::missing_dll:
      return {.steps = ExpectRefusedWithoutLibrary};
    case Row::unpacked:
      return {.steps = [](Session& s) {
        // The release as a user unpacks it, with the stand-in sensor library.
        StartAndExpectTitle(s, L"load Ok");
        // The stand-in (kelvralib/kelvralib.cpp) reads 21.5 in its first
        // seconds, give or take its jitter of a tenth and its slow swing.
        std::vector<std::wstring> stand_in;
        for (unsigned reading = 213; reading <= 217; ++reading) stand_in.push_back(Shown(reading));
        std::optional<std::wstring> label;
        const bool read = WaitUntil(
            [&] {
              label = s.Label();
              return label && *label != L"Label1";
            },
            5000, 20);
        const bool stand_in_reading =
            read && std::find(stand_in.begin(), stand_in.end(), *label) != stand_in.end();
        s.report.Expect(stand_in_reading,
                        "a reading replaces \"Label1\": the stand-in's, " + Utf8(stand_in.front()) +
                            " to " + Utf8(stand_in.back()),
                        label ? Quoted(*label) : std::string("no answer"));
        CloseAndExpectExit(s);
      }};
    case Row::readings:
      return {.script = "temp 1 235 0\ntemp 1 240 0\ntemp 1 5 0\n", .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                ExpectLabelTexts(s, LabelThenReadings({235, 240, 5}), 6000);
                ExpectReadSpacing(s, 5, 900, 1200);
                CloseAndExpectExit(s);
              }};
    case Row::failed_tick:
      return {.script = "temp 1 235 0\ntemp 0 999 0\ntemp 1 241 0\n", .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                // A failed read writes 999 into the variable: it must never show.
                ExpectLabelTexts(s, LabelThenReadings({235, 241}), 6000);
                const auto reads = s.Calls("get_temp");
                s.report.Expect(reads.size() >= 3 && reads[1].answer.at(0) == "0",
                                "the second read failed and the third came after it");
                CloseAndExpectExit(s);
              }};
    case Row::slow_read:
      return {.script = "temp 1 235 300\n", .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                ExpectReadSpacing(s, 4, 1200, 1500);
                CloseAndExpectExit(s);
              }};
    case Row::fault_in_open:
    case Row::fault_in_open_runtime_dlls:
      return {.script = "load fault\n", .steps = [](Session& s) {
                s.Start();
                DismissErrorBox(s, LibraryWriteFault(), 15000);
                ExpectAnswered(s, "load_kelvra", "fault");
                s.WaitForm(5000);
                // The handler did not get as far as a title: the stored one stays.
                s.report.Expect(s.Title() == L"Form1",
                                "after the fault the title is still the stored \"Form1\"",
                                Quoted(s.Title()));
                const auto label = s.Label();
                s.report.Expect(label == L"Label1", "the label reads \"Label1\"",
                                label ? Quoted(*label) : "no answer");
                ExpectNoReadFor(s, 2500);
                CloseAndExpectExit(s);
              }};
    case Row::fault_in_open_minimised:
      // Started as `start /min` does, with the window hidden until the start
      // is done: the box must not hide with it.
      return {.script = "load fault\n", .steps = [](Session& s) {
                s.Start({.show = SW_SHOWMINNOACTIVE});
                DismissErrorBox(s, LibraryWriteFault(), 15000);
                ExpectAnswered(s, "load_kelvra", "fault");
                s.WaitForm(5000, 1, true);
                s.report.Expect(IsIconic(s.form()) != 0, "then the window shows minimised");
                CloseAndExpectExit(s);
              }};
    case Row::form_refused:
      return WindowRefusedRow("TForm1", L"Cannot create the form's window");
    case Row::label_refused:
      return WindowRefusedRow("TLabel", L"Cannot create the label's window");
    // The label's window validated behind the program's back (a library's
    // loop hands its WM_PAINT to DefWindowProc): that reading never shows,
    // and the next one does, as the label asks the system for each change.
    case Row::paint_taken:
      return {.script = "take_paint\ntemp 1 235 0\ntemp 1 240 0\n", .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                WaitForText(s, Shown(235));
                WaitUntil([&] { return !s.Calls("took_paint").empty(); }, 1000, 20);
                const auto taken = s.Calls("took_paint");
                s.report.Require(
                    taken.size() == 1 && taken[0].args == std::vector<std::string>{"TLabel"},
                    "the library took one paint, the label's (the fake's log)",
                    taken.empty() ? "none taken" : taken.back().line);
                ExpectLabelLooks(s, L"Label1");  // the screen keeps what it had
                WaitForText(s, Shown(240));
                ExpectLabelLooks(s, Shown(240));
                CloseAndExpectExit(s);
              }};
    case Row::fault_in_unload:
    case Row::fault_in_unload_runtime_dlls:
      return {.script = "unload fault\n", .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                s.Close();
                const double pressed = DismissErrorBox(s, LibraryWriteFault(), 5000);
                ExpectAnswered(s, "unload_kelvra", "fault");
                const bool changed = WaitUntil([&] { return s.Title() != L"load Ok"; }, 1500, 20);
                s.report.Expect(!changed, "the title stays \"load Ok\" into the pause",
                                Quoted(s.Title()));
                ExpectExitAfter(s, pressed);
              }};
    // Every read leaves a WM_QUIT the program did not post: it is dropped,
    // the readings go on, and the user's close releases the sensor once.
    case Row::stray_quit_in_read:
      return {
          .script = "temp_quit\ntemp 1 235 0\ntemp 1 240 0\n", .steps = [](Session& s) {
            StartAndExpectTitle(s, L"load Ok");
            ExpectLabelTexts(s, LabelThenReadings({235, 240}), 6000);
            s.report.Require(s.program().Running(), "the program runs on after the quits");
            const auto quits = s.Calls("posted_quit");
            s.report.Expect(quits.size() >= 2 &&
                                quits[0].args == std::vector<std::string>{"get_temp"} &&
                                quits[0].answer == std::vector<std::string>{"1"},
                            "each read posted a quit through its helper window (the fake's log)",
                            quits.empty() ? "none posted" : quits.back().line);
            CloseThroughPause(s, L"un load Ok", false);  // and the exit, code 0
            s.report.Expect(s.Calls("unload_kelvra").size() == 1, "unload_kelvra was called once");
          }};
    case Row::close_in_looping_read:
      return {.script = "temp 1 235 0\ntemp_pump 1500\n", .steps = CloseDuringLoopingRead};
    case Row::looping_release:
      return {.script = "temp 1 235 0\nunload_pump 2500\n", .steps = CloseWithLoopingRelease};
    case Row::session_end:
      return {.script = kFixedReading, .steps = [](Session& s) { ExpectSessionEnd(s, false); }};
    case Row::session_end_after_close:
      return {.script = kFixedReading, .steps = [](Session& s) { ExpectSessionEnd(s, true); }};
    case Row::session_end_in_looping_read:
      return {.script = "temp 1 235 0\ntemp_pump 1500\n", .steps = [](Session& s) {
                SessionEndInLoopingRead(s, [&] { return WindowsSessionEndRefused(s); });
              }};
    case Row::session_end_asked_in_looping_read:
      // The messages alone, so that the kit runs it on a Windows it does not end.
      return {.script = "temp 1 235 0\ntemp_pump 1500\n", .steps = [](Session& s) {
                SessionEndInLoopingRead(s, [&] { return EndSessionRefused(s); });
              }};
    case Row::cdecl:
      return {.script = kFixedReading, .steps = [](Session& s) {
                // The run folder holds the __cdecl build of the fake.
                StartAndExpectTitle(s, L"load Ok");
                ExpectFirstReading(s, Shown(235));
                ExpectReadSpacing(s, 2, 900, 1200);
                CloseThroughPause(s, L"un load Ok", true);
              }};
    case Row::single_precision:
      return FpuHabit("0x007F");
    case Row::fpu_unmasked:
      // Extended precision but every exception unmasked, a division by zero pending.
      return FpuHabit("0x0340");
    case Row::mxcsr_unmasked:
      // Invalid operation, division by zero and overflow unmasked.
      return MxcsrHabit("0x1900");
    case Row::mxcsr_flush_to_zero:
      // Flush-to-zero and denormals-are-zero.
      return MxcsrHabit("0x9FC0");
    case Row::fpu_in_looping_read:
      // Both habits before the read's loop as well as after it: single
      // precision, flush-to-zero and denormals-are-zero. None that traps: the
      // library's own loop runs Windows' code under its state, which no
      // program can help.
      return {.script = "fpu 0x007F calls\nmxcsr 0x9FC0 calls\ntemp 1 235 0\ntemp_pump 1500\n",
              .steps = HandlersInLoopingRead};
    case Row::stack_overflow_twice:
    case Row::stack_overflow_twice_runtime_dlls:
      return {.script = "temp fault stack\nunload fault stack\n", .steps = [](Session& s) {
                // The second overflow, in the release, is caught as the first was.
                ExpectFaultInTickShown(s, "fault stack", L"Stack overflow");
                s.Close();
                const double pressed = DismissErrorBox(s, L"Stack overflow", 5000);
                ExpectAnswered(s, "unload_kelvra", "fault stack");
                ExpectExitAfter(s, pressed);
              }};
    case Row::comma: {
      // Another separator than the user's, set before the start: the first
      // reading shows it.
      const std::wstring user(1, UserSeparator()), other = AnotherSeparator();
      return {
          .script = "temp 1 235 0\n",
          .locale = {{LOCALE_SDECIMAL, other}},
          .steps = [user, other](Session& s) {
            s.report.Note("the user's separator " + Quoted(user) + ", the row's " + Quoted(other));
            StartAndExpectTitle(s, L"load Ok");
            ExpectLabelTexts(s, {L"Label1", TenthsText(235, other[0])}, 4000);
            CloseAndExpectExit(s);
          }};
    }
    case Row::separator_change:
      return {.script = "temp 1 235 0\n", .steps = SeparatorChangeWhileRunning};
    case Row::separator_change_reads_fail:
      // No reading after the first: the new separator can only come from
      // the reading already shown.
      return {.script = "temp 1 235 0\ntemp 0 999 0\n", .steps = SeparatorChangeWhileRunning};
    case Row::first_show:
      return {.script = kLabelStays, .steps = [](Session& s) {
                s.Start();
                s.WaitForm(15000, 1);
                ExpectFirstShowAtRuleSize(s, L"Label1", StoredFont(s.ppi()));
                ExpectStoredPlacement(s, s.ppi());
                CloseAndExpectExit(s);
              }};
    case Row::start_normal:
      return {.script = kLabelStays, .steps = [](Session& s) {
                StartShownAs(s, SW_SHOWNORMAL);
                ExpectFirstShowAtRuleSize(s, L"Label1", StoredFont(s.ppi()));
                ExpectStoredPlacement(s, s.ppi());
                CloseAndExpectExit(s);
              }};
    case Row::start_maximised:
      return {.script = kFixedReading, .steps = [](Session& s) {
                const MaximisedDrawing system = CheckMaximisedDrawing();
                StartShownAs(s, SW_SHOWMAXIMIZED);
                ExpectMaximised(s);
                // Not first at the stored size's font, then at the maximised one.
                if (DrawsMaximisedRight(s, system, "the maximised label's first showing"))
                  ExpectFirstShowAtRuleSize(s, L"Label1", StoredRuleFont(s.ppi()));
                WaitForText(s, Shown(235));
                RestoreWindow(s);
                ExpectStoredPlacement(s, s.ppi());
                ExpectLabelAtRuleSize(s, Shown(235), "restored");
                CloseThroughPause(s, L"un load Ok", true);
              }};
    case Row::start_min_no_active:
      // A shortcut's "Run: Minimized" and `start /min` ask for this.
      return {.script = "temp 1 235 0\ntemp 1 240 0\n", .steps = [](Session& s) {
                {
                  UserWindow user(s);
                  StartShownAs(s, SW_SHOWMINNOACTIVE);
                  ExpectMinimisedOnTaskbar(s, L"load Ok");
                  ExpectFocusKept(s, user);
                  ExpectReadSpacing(s, 2, 900, 1200);
                }
                WaitForText(s, Shown(240));
                s.report.Expect(IsIconic(s.form()) != 0, "it read while minimised");
                RestoreWindow(s);
                ExpectStoredPlacement(s, s.ppi());
                ExpectFirstShowAtRuleSize(s, Shown(240), StoredFont(s.ppi()));
                // The taskbar's Close on the minimised window.
                Minimise(s);
                CloseThroughPause(s, L"un load Ok", false);
              }};
    case Row::start_minimised:
      return {.script = kFixedReading, .steps = [](Session& s) {
                StartShownAs(s, SW_SHOWMINIMIZED);
                ExpectMinimisedOnTaskbar(s, L"load Ok");
                ExpectReadSpacing(s, 2, 900, 1200);
                WaitForText(s, Shown(235));
                CloseThroughPause(s, L"un load Ok", false);
              }};
    case Row::start_no_activate:
      return {.script = kLabelStays, .steps = [](Session& s) {
                UserWindow user(s);
                StartShownAs(s, SW_SHOWNOACTIVATE);
                ExpectFirstShowAtRuleSize(s, L"Label1", StoredFont(s.ppi()));
                ExpectStoredPlacement(s, s.ppi());
                ExpectFocusKept(s, user);
                CloseAndExpectExit(s);
              }};
    case Row::start_hidden:
      return {.script = kFixedReading, .steps = [](Session& s) {
                StartShownAs(s, SW_HIDE, false);
                ExpectPollWhileHidden(s, Shown(235));
                ExpectPauseAfter(
                    s,
                    [&] {
                      PostMessageW(s.form(), WM_CLOSE, 0, 0);
                      return NowMs();
                    },
                    L"un load Ok", false);
              }};
    case Row::start_hidden_session_end:
      return {.script = kFixedReading, .steps = [](Session& s) {
                StartShownAs(s, SW_HIDE, false);
                ExpectPollWhileHidden(s, Shown(235));
                ExpectPauseAfter(
                    s, [&] { return EndSessionByMessages(s); }, L"un load Ok", false);
              }};
    case Row::from_any_folder:
      return {.script = kFixedReading, .steps = [](Session& s) {
                const std::wstring work = MoveProgramTo(s, L"Temperatur \u00DC \u6E29\u5EA6 (x86)");
                StartAndExpectTitle(s, L"load Ok", {.working_dir = work});
                ExpectFirstReading(s, Shown(235));
                const bool unused = GetFileAttributesW((work + L"\\kelvra_log.txt").c_str()) ==
                                    INVALID_FILE_ATTRIBUTES;
                s.report.Expect(unused, "the working folder's library is never called");
                CloseThroughPause(s, L"un load Ok", true);
              }};
    // The library loads a helper by its bare name, and the only one is in
    // the folder the program was started from: it is not taken from there.
    case Row::helper_in_working_folder:
      return {.script = "temp_load_helper\ntemp 1 235 0\n", .steps = [](Session& s) {
                const std::wstring work = MoveProgramTo(s, L"Helfer \u6E29\u5EA6");
                // The working folder's kelvralib.dll (MoveProgramTo), once more as the helper.
                s.report.Require(CopyFileW((work + L"\\kelvralib.dll").c_str(),
                                           (work + L"\\kelvra_helper.dll").c_str(), TRUE) != 0,
                                 "a kelvra_helper.dll is in the working folder");
                const bool dropped = SystemDropsCurrentFolder(work, L"kelvra_helper.dll");
                StartAndExpectTitle(s, L"load Ok", {.working_dir = work});
                ExpectFirstReading(s, Shown(235));
                const auto helper = s.Calls("helper");
                if (!dropped) {
                  s.report.PartNotRunHere(
                      "this system keeps the current folder in the DLL search order after "
                      "SetDllDirectoryW(\"\") (Wine does), so where the helper is taken from "
                      "shows nothing of the program");
                  CloseThroughPause(s, L"un load Ok", false);
                  return;
                }
                s.report.Expect(
                    !helper.empty() && helper[0].answer == std::vector<std::string>{"missing"},
                    "the library finds no kelvra_helper.dll: the working folder is "
                    "not searched (the fake's log)",
                    helper.empty() ? "never loaded" : helper[0].line);
                CloseThroughPause(s, L"un load Ok", false);
              }};
    case Row::text_placement:
      return {.script = kFixedReading, .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                WaitForText(s, Shown(235));
                const LabelShot shot = ExpectLabelAtRuleSize(s, Shown(235), "");
                ExpectTopCentredOnFace(s, shot);
                ExpectReadingWhole(s, shot, Shown(235));
                CloseAndExpectExit(s);
              }};
    case Row::taller:
      return {.script = kLabelStays, .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load false");
                const LabelShot before = ExpectLabelAtRuleSize(s, L"Label1", "start");
                // Twice the stored height, at the window's density.
                ResizeClient(s, StoredClient(s.ppi()).cx, Scaled(150, s.ppi()));
                ExpectGlyphHeight(s, ExpectLabelAtRuleSize(s, L"Label1", ""), before, true);
                CloseAndExpectExit(s);
              }};
    case Row::wider:
      return {.script = kLabelStays, .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load false");
                const LabelShot before = ExpectLabelAtRuleSize(s, L"Label1", "start");
                ResizeClient(s, Scaled(400, s.ppi()), StoredClient(s.ppi()).cy);
                const LabelShot after = ExpectLabelAtRuleSize(s, L"Label1", "");
                ExpectGlyphHeight(s, after, before, false);
                ExpectTopCentredOnFace(s, after);
                CloseAndExpectExit(s);
              }};
    case Row::narrower:
      return {.script = kLabelStays, .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load false");
                ResizeNarrowerThanText(s, L"Label1");
                ExpectCutAtBothEdges(s, ExpectLabelAtRuleSize(s, L"Label1", ""), L"Label1");
                CloseAndExpectExit(s);
              }};
    case Row::second_monitor:
      return {.script = kFixedReading, .steps = MaximisedOnEachMonitor};
    case Row::rounded_corners:
      // Windows 11 clips the window's corners, the client area's bottom ones
      // too; here the probe rounds them as it does.
      return {.script = kLabelStays, .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load false");
                RoundCornersAsWindows11(s);
                ExpectTopCentredOnFace(s, ExpectLabelAtRuleSize(s, L"Label1", "whole"));
                // A region keeps its size when the window's changes: rounded again.
                ResizeNarrowerThanText(s, L"Label1");
                RoundCornersAsWindows11(s);
                ExpectCutAtBothEdges(s, ExpectLabelAtRuleSize(s, L"Label1", "cut"), L"Label1");
                CloseAndExpectExit(s);
              }};
    case Row::dpi144:
      return {.script = kFixedReading, .registry = {kHighDensity}, .steps = [](Session& s) {
                StartAndExpectTitle(s, L"load Ok");
                WaitForText(s, Shown(235));
                // The probe's own process was told the density before the row
                // set it: the density the row set, not the window's as told here.
                ExpectLabelAtRuleSize(s, Shown(235), "", 144);
                ExpectStoredPlacement(s, 144);
                CloseAndExpectExit(s);
              }};
    case Row::frame_per_monitor_v1:
      // As Windows 8.1 and 10 before 1703 run it: the program asks for its
      // frame to be scaled where it can, and opens as it does everywhere.
      return {.script = kFixedReading, .steps = [](Session& s) {
                s.AsPerMonitorV1();
                StartAndExpectTitle(s, L"load Ok");
                WaitForText(s, Shown(235));
                ExpectScaledFrameAsked(s);
                ExpectStoredPlacement(s, s.ppi());
                CloseAndExpectExit(s);
              }};
    case Row::dpi_change:
      return {.script = kFixedReading, .steps = DensityThereAndBack};
    case Row::dpi_size_asked:
      return {.script = kFixedReading, .steps = DensityAskingTheSize};
    case Row::dpi_change_maximised:
      return {.script = kFixedReading, .steps = [](Session& s) { DensityWhile(s, SC_MAXIMIZE); }};
    case Row::dpi_change_minimised:
      return {.script = kFixedReading, .steps = [](Session& s) { DensityWhile(s, SC_MINIMIZE); }};
    case Row::dpi_elsewhere:
      return {.script = kFixedReading, .steps = DensityOnAnotherMonitor};
    case Row::dpi_in_looping_read:
      return {.script = "temp 1 235 0\ntemp_pump 1500\n", .steps = DensityInLoopingRead};
    case Row::dpi_in_close_pause:
      return {.script = kFixedReading, .steps = DensityInClosePause};
    case Row::handles_flat:
      return {.script = kFixedReading, .steps = HandlesStayFlat};
    case Row::new_colours:
      return {.script = kFixedReading,
              .locale = {{LOCALE_SDECIMAL, AnotherSeparator()}},
              .steps = NewSystemColours};
    // Zero, small, the top of the byte.
    case Row::open_fails_0:
      return OpenFails(0);
    case Row::open_fails_2:
      return OpenFails(2);
    case Row::open_fails_255:
      return OpenFails(255);
    case Row::fault_in_tick:
    case Row::fault_in_tick_runtime_dlls:
      return TickFault("fault", LibraryWriteFault());
    case Row::fault_in_own_window_open:
      return FaultInOwnWindow("load_kelvra");
    case Row::fault_in_own_window_read:
      return FaultInOwnWindow("get_temp");
    case Row::mmx_in_looping_read:
      return {.script = "x87 mmx\ntemp 1 235 0\ntemp_pump 1500\n", .steps = HandlersInMmxLoop};
    case Row::privileged_in_tick:
      return TickFault("fault privileged", L"Privileged instruction");
    case Row::divzero_in_tick:
    case Row::divzero_in_tick_runtime_dlls:
      return TickFault("fault divzero", L"Division by zero");
    // An old library that runs code from a data page runs, where the system
    // leaves DEP to the program (the exe is not marked DEP-compatible).
    case Row::data_page_code_in_read:
      return {.script = "temp_data_code\ntemp 1 235 0\n", .steps = DataPageCodeInRead};
    // Named by the cause MXCSR's flags show, as the x87's faults are.
    case Row::sse_divzero_in_tick:
      return TickFault("fault ssediv", L"Floating point division by zero");
    case Row::registers_changed:
    case Row::registers_changed_cdecl:
      return Habit(std::string("regs\n") + kThreeReadings, kRegistersChanged);
    case Row::ebp_changed:
    case Row::ebp_changed_cdecl:
      return Habit(std::string("regs ebp\n") + kThreeReadings, kEbpChanged);
    // The exception chain as a careless library returns it: the guard finds
    // its frame all the same, and the next call finds the chain as it was.
    case Row::chain_left:
    case Row::chain_left_cdecl:
      return Habit(std::string("chain leave\n") + kThreeReadings,
                   {"chain", kEveryExport, "record left stale 0"});
    case Row::chain_unlinked:
      return Habit(std::string("chain unlink\n") + kThreeReadings,
                   {"chain", kEveryExport, "record unlinked stale 0"});
    case Row::chain_unlinked_fault:
      // The open took the guard's record off; the read's guard links its own.
      return {
          .script = "chain unlink\ntemp fault\n", .steps = [](Session& s) {
            ExpectFaultInTickShown(s, "fault", LibraryWriteFault());
            CloseAndExpectExit(s);
            ExpectActed(s, "chain", {"load_kelvra", "unload_kelvra"}, "record unlinked stale 0");
          }};
    case Row::mmx_left:
    case Row::mmx_left_cdecl:
      return Habit(std::string("x87 mmx\n") + kThreeReadings,
                   {"x87", kEveryExport, "used 8 mmx 1"});
    case Row::x87_3_left:
      return Habit(std::string("x87 3\n") + kThreeReadings, {"x87", kEveryExport, "used 3 mmx 0"});
    case Row::x87_8_left:
    case Row::x87_8_left_cdecl:
      return Habit(std::string("x87 8\n") + kThreeReadings, {"x87", kEveryExport, "used 8 mmx 0"});
    // Only the first 16 bits are the reading: 0x1FFFF shows as 65535.
    case Row::writes_32_bits:
    case Row::writes_32_bits_cdecl:
      return Habit("temp_width 32\ntemp 1 1 0\ntemp 1 0x1FFFF 0\ntemp 1 235 0\n", Written(4));
    case Row::writes_64_bits:
    case Row::writes_64_bits_cdecl:
      return Habit(
          "temp_width 64\ntemp 1 0xFFFFFFFF00000001 0\ntemp 1 0x100000000FFFF 0\ntemp 1 235 0\n",
          Written(8));
    case Row::writes_nothing:
    case Row::writes_nothing_cdecl:
      return Habit("temp_width 0\ntemp 1 235 0\n", Written(0), {0});
  }
  return {};  // not reached: every row has its case
}
#pragma GCC diagnostic pop

std::vector<RowCase> MakeTable() {
  std::vector<RowCase> table;
  for (const auto& [row, name, library, needs] : rows::kRows) {
    table.push_back(MakeRow(row));
    table.back().name = name;
    table.back().library = library;
  }
  return table;
}

}  // namespace

const std::vector<RowCase>& RowCases() {
  static const std::vector<RowCase> table = MakeTable();
  return table;
}

}  // namespace probe
