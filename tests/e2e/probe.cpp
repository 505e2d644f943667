// The end-to-end probe: drives the real thermometer.exe under Wine as a user
// would and checks what a user would see, against a scripted fake sensor
// library whose log shows every call the program made.
//
//   probe.exe NAME DIR          run row NAME in DIR (thermometer.exe and the
//                               library the row runs with); exit 0 if all
//                               checks pass
//   probe.exe --old-windows NAME DIR
//                               the same, the program's lookups of the
//                               functions after XP finding nothing
//   probe.exe list              the rows' names
//   probe.exe wait-window MS    wait up to MS ms for a TForm1 window
//   probe.exe close-window      close the TForm1 window, wait for its process
//   probe.exe screenshot FILE   the whole virtual desktop as a BMP
//   probe.exe restore-settings DIR
//                               put back the registry values, regional
//                               settings, system colours and work area a row
//                               run in DIR changed, if it ended before it could
//
// It must run inside the program's desktop: in a Wine prefix whose default is
// one virtual desktop, plain `wine probe.exe` is.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "checks.h"
#include "clock.h"
#include "desktop.h"
#include "fake_log.h"
#include "handles.h"
#include "locale_tweak.h"
#include "older_windows.h"
#include "picture_check.h"
#include "pixels.h"
#include "registry_tweak.h"
#include "row_cases.h"
#include "row_files.h"
#include "screen_steps.h"
#include "step_bound.h"
#include "steps.h"
#include "text.h"
#include "work_area_tweak.h"

namespace probe {
using namespace test_support;
namespace {

// The folder as the row needs it: no old log, the fake's script written, or
// the library taken away if the row runs without one.
void PrepareFolder(Checks& report, const RowCase& row, const std::wstring& dir) {
  ClearFakeLog(dir);
  if (row.library == rows::Library::NO_LIBRARY) {
    DeleteFileW((dir + L"\\kelvralib.dll").c_str());
    report.Require(
        GetFileAttributesW((dir + L"\\kelvralib.dll").c_str()) == INVALID_FILE_ATTRIBUTES,
        "kelvralib.dll is not beside the exe");
  } else if (rows::IsFake(row.library)) {
    report.Require(WriteFakeScript(dir, row.script), "the fake library's script is written");
  }
}

int RunNamed(const std::wstring& name, const std::wstring& dir, bool as_older_windows) {
  for (const auto& row : RowCases())
    if (Wide(row.name) == name) return RunCase(row, dir, as_older_windows) ? 0 : 1;
  PrintLine("unknown row " + Quoted(name) + "; `probe.exe list` gives the names");
  return 2;
}

int ListRows() {
  for (const auto& row : RowCases()) PrintLine(row.name);
  return 0;
}

int WaitWindow(double timeout_ms) {
  return WaitUntil([] { return FindForm(0) != nullptr; }, timeout_ms, 20) ? 0 : 1;
}

int CloseWindow() {
  HWND form = FindForm(0);
  if (!form) {
    PrintLine("no TForm1 window");
    return 1;
  }
  KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, ProcessOf(form)));
  PostClose(form);
  // The program pauses 2 s on the way out.
  const bool ended = process ? WaitForSingleObject(process.get(), 10000) == WAIT_OBJECT_0
                             : WaitUntil([form] { return !IsWindow(form); }, 10000);
  if (!ended) PrintLine("the window's process did not exit within 10 s");
  return ended ? 0 : 1;
}

int Screenshot(const std::wstring& path) {
  if (SaveBmp(CaptureVirtualDesktop(), path)) return 0;
  PrintLine("could not write " + Utf8(path));
  return 1;
}

int RestoreSettings(const std::wstring& dir) {
  if (RegistryTweak::Undo(dir + L"\\" + kRegistryUndoFile)) PrintLine("registry values put back");
  if (LocaleTweak::Undo(dir + L"\\" + kLocaleUndoFile)) PrintLine("regional settings put back");
  if (ProgramColours::Undo(dir + L"\\" + kColoursUndoFile)) PrintLine("system colours put back");
  if (WorkAreaTweak::Undo(dir + L"\\" + kWorkAreaUndoFile)) PrintLine("work area put back");
  return 0;
}

int Usage() {
  PrintLine(
      "usage: probe.exe [--old-windows] NAME DIR | list | wait-window MS | close-window | "
      "screenshot FILE.bmp | restore-settings DIR");
  return 2;
}

}  // namespace

bool RunCase(const RowCase& row, const std::wstring& dir, bool as_older_windows) {
  Checks report(row.name);
  const StepWatch watch(report);
  // What stopped a row that has no picture of its own: a box, no window.
  report.OnFirstFailure([&] { SaveScreenAtFailure(report, dir); });
  bool finished = false;
  try {
    PrepareFolder(report, row, dir);
    RegistryTweak registry(row.registry, dir + L"\\" + kRegistryUndoFile);
    if (!row.registry.empty()) report.Require(registry.ok(), "the registry is set for the row");
    LocaleTweak locale(row.locale, dir + L"\\" + kLocaleUndoFile);
    if (!row.locale.empty())
      report.Require(locale.ok(), "the regional settings are set for the row");
    // The session ends (and with it any program still running) before the
    // registry and the regional settings are put back.
    Session session(report, dir, as_older_windows);
    const bool fake = rows::IsFake(row.library);
    try {
      row.steps(session);
    } catch (const Abort&) {
      // A script the fake refused stops a row early: say which line.
      if (fake) ExpectScriptTaken(session);
      throw;
    }
    if (fake && row.opens) CheckSensorLog(session, row.library == rows::Library::CDECL_FAKE);
    if (fake && !row.opens) ExpectScriptTaken(session);
    if (session.later_functions_hidden()) ExpectLaterFunctionsHidden(session);
    finished = true;
  } catch (const Abort& abort) {
    report.Note("stopped: the later checks need \"" + abort.what + "\"");
  } catch (const std::exception& error) {
    report.Note(std::string("stopped by an error in the probe: ") + error.what());
  }
  const bool passed = finished && report.failures() == 0;
  PrintLine(std::string(passed ? "PASSED " : "FAILED ") + row.name + ": " +
            std::to_string(report.checks() - report.failures()) + " of " +
            std::to_string(report.checks()) + " checks passed");
  return passed;
}

}  // namespace probe

int wmain(int argc, wchar_t** argv) {
  using namespace probe;
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"list" && argc == 2) return ListRows();
  if (mode == L"wait-window" && argc == 3) return WaitWindow(ParseDecimal(Utf8(argv[2])));
  if (mode == L"close-window" && argc == 2) return CloseWindow();
  if (mode == L"screenshot" && argc == 3) return Screenshot(argv[2]);
  if (mode == L"restore-settings" && argc == 3) return RestoreSettings(argv[2]);
  if (argc == 3) return RunNamed(mode, argv[2], false);
  if (mode == L"--old-windows" && argc == 4) return RunNamed(argv[2], argv[3], true);
  return Usage();
}
