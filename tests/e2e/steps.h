// The steps the rows are made of. Each one acts as a user would, or
// watches, and prints its checks; a failure later steps depend on ends the run.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "process.h"
#include "session.h"

namespace probe {

// Starts the program and waits for its window: the title when it first shows.
void StartAndExpectTitle(Session& s, const std::wstring& title,
                         const test_support::LaunchOptions& launch = {});

// The first reading replaces "Label1" about one period after the window shows.
void ExpectFirstReading(Session& s, const std::wstring& text);

// Waits up to 4 s for the label to read `text`; the run stops if it does not.
void WaitForText(Session& s, const std::wstring& text);

// No get_temp call for `ms` from now.
void ExpectNoReadFor(Session& s, double ms);

// Watches the label until it shows `last`; checks the texts it went through,
// in order and without any other, and that each one looks as it must.
void ExpectLabelTexts(Session& s, const std::vector<std::wstring>& texts, double timeout_ms);
// The label shows `text` next, drawn as it should be, with nothing between:
// `was` may show still for as long as the change takes to arrive.
void ExpectLabelTurnsTo(Session& s, const std::wstring& was, const std::wstring& text,
                        double timeout_ms);

// The label's pixels on screen against the probe's own drawing of `text`.
void ExpectLabelLooks(Session& s, const std::wstring& text);

// Start-to-start spacing of `intervals` successive get_temp calls.
void ExpectReadSpacing(Session& s, int intervals, double low_ms, double high_ms);

// What an error box must say, the whole of it: a fixed text, or one made
// from what the fake library logged by the time the box is there.
struct BoxText {
  BoxText(const wchar_t* exact);  // NOLINT(google-explicit-constructor): the common case
  explicit BoxText(std::function<std::wstring(const Session&)> made) : expected(std::move(made)) {}
  std::function<std::wstring(const Session&)> expected;
};

// The fake's write through a null pointer (a "fault" line), as the guard
// reports it: the address of the instruction the fake logged, in the module
// kelvralib.dll, writing address 0.
BoxText LibraryWriteFault();

// Waits for an error box of the program: its title, its icon and its whole
// text; then presses OK. Returns when it was pressed.
double DismissErrorBox(Session& s, const BoxText& text, double timeout_ms);

// Closes as a user would and follows the pause: the title through it, the
// caption's pixels drawn before it (if asked), and the exit code 0 about 2 s
// after the close.
void CloseThroughPause(Session& s, const std::wstring& title, bool check_caption);

// The same for a close sequence that `begin` sets off; it returns when.
void ExpectPauseAfter(Session& s, const std::function<double()>& begin, const std::wstring& title,
                      bool check_caption);

// The pause after a release that returned at released_ms: the title reads
// `title` at once and through the pause, and the program exits with 0 about
// 2 s after from_ms. `in_pause` runs once the caption must show the title.
void ExpectPauseFrom(Session& s, double released_ms, double from_ms, const std::wstring& title,
                     const std::function<void()>& in_pause = {});

// Ends the Windows session as a log-off or shut-down does: Wine's
// `wineboot --end-session` sends every window the same messages, then ends
// each process that has not exited once it has answered them. Returns the
// running wineboot, ended if it still runs when it goes.
test_support::ChildProcess EndWindowsSession(Session& s);

// The program exits with code 0, the close's pause (about 2 s) after from_ms.
void ExpectExitAfter(Session& s, double from_ms);

// Closes and waits for exit code 0, without timing the pause.
void CloseAndExpectExit(Session& s);

// What every run's log must show: the build of the fake library the row
// asked for (__cdecl, or __stdcall), load_kelvra(888) once, get_temp only
// with selector 0 and a real pointer, unload_kelvra once and nothing after
// it, and no call inside another call's message loop.
void CheckSensorLog(Session& s, bool cdecl_library);

// The fake took its whole script: a line it refused fails the row, named.
void ExpectScriptTaken(Session& s);

// A habit the fake acted out, by the lines it logged as it acted: for each
// call of `calls` in the log, one line of `habit` whose answer holds `pairs`
// (fake_log.h: AnswerHas). "dll_main" stands for the library's load.
void ExpectActed(Session& s, const std::string& habit, const std::vector<std::string>& calls,
                 const std::string& pairs);

// The call named was answered `answer` ("fault privileged") the first time.
void ExpectAnswered(Session& s, const std::string& call, const std::string& answer);

}  // namespace probe
