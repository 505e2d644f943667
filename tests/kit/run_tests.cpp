// run-tests.exe: the end-to-end rows on the Windows it runs on, one at a
// time, each in a fresh folder under the kit (row_run.h).
//
//   run-tests.exe [--old-windows] [--own-session] [--keep-pictures]
//                 [--program EXE] [NAME...]
//                             every row, or the rows named; with
//                             --old-windows the program's lookups of the
//                             functions after XP find nothing, as on XP to 8
//
// The Wine suite runs its rows through this too (tests/e2e/run-row.sh):
// --own-session runs the rows that end the session or set its sign-in
// density, which the session of a user never lends; --program runs EXE in
// place of bin\thermometer.exe; --keep-pictures keeps a passed row's
// pictures.
//
// A line for each row as it ends, a closing line "N passed, N failed, N
// skipped", and all of it in results.txt beside this exe with what the
// Windows it ran on says about itself; the same in results.html, with the
// pictures of what failed (results_page.h). Exit code 0 only when none failed;
// 2 for a name that is no row, or while another run is running.
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "handles.h"
#include "paths.h"
#include "report_file.h"
#include "results_page.h"
#include "row_needs.h"
#include "row_run.h"
#include "system_facts.h"
#include "text.h"
#include "version.h"

namespace {

using rows::RowFacts;
using test_support::KernelHandle;
using test_support::Utf8;

std::string Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute);
  return text;
}

std::string SecondsText(double seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

// The console out of the program's way (it opens at 192,107): bottom right.
void MoveConsoleAside() {
  const HWND console = GetConsoleWindow();
  RECT r;
  if (!console || !IsWindowVisible(console) || !GetWindowRect(console, &r)) return;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  SetWindowPos(console, nullptr, work.right - (r.right - r.left), work.bottom - (r.bottom - r.top),
               0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The rows named, in the kit's order; nothing if a name is no row.
std::optional<std::vector<RowFacts>> Chosen(const std::vector<std::wstring>& names) {
  if (names.empty()) return std::vector<RowFacts>(std::begin(rows::kRows), std::end(rows::kRows));
  std::vector<RowFacts> chosen;
  for (const auto& row : rows::kRows)
    for (const auto& name : names)
      if (Utf8(name) == row.name) {
        chosen.push_back(row);
        break;
      }
  for (const auto& name : names) {
    bool known = false;
    for (const auto& row : rows::kRows) known = known || Utf8(name) == row.name;
    if (!known) {
      std::string all;
      for (const auto& row : rows::kRows) all.append(" ").append(row.name);
      kit::ConsoleLine("There is no row " + test_support::Quoted(name) + ". The rows:" + all);
      return std::nullopt;
    }
  }
  return chosen;
}

// Held for the whole run: rows read the screen and change the session's
// settings, so two runs at once in one session, from any folder, would spoil
// each other's rows. The system lets go of it when the run ends, killed or
// not, so no run cut short blocks the next. Empty if another run holds it.
std::optional<KernelHandle> OnlyRunInSession() {
  KernelHandle mutex(CreateMutexW(nullptr, TRUE, L"Local\\thermometer-test-kit-run"));
  // No handle at all: another user's run here holds it, and refuses us access.
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return std::nullopt;
  return mutex;
}

struct Command {
  kit::RunOptions options;
  std::wstring program;
  std::vector<std::wstring> names;
};

// The options first, then the rows' names; nothing for an option it does not know.
std::optional<Command> ReadCommand(int argc, wchar_t** argv) {
  Command command;
  int i = 1;
  for (; i < argc && std::wstring(argv[i]).rfind(L"--", 0) == 0; ++i) {
    const std::wstring option = argv[i];
    if (option == L"--old-windows")
      command.options.as_older_windows = true;
    else if (option == L"--own-session")
      command.options.own_session = true;
    else if (option == L"--keep-pictures")
      command.options.keep_pictures = true;
    else if (option == L"--program" && i + 1 < argc)
      command.program = argv[++i];
    else {
      kit::ConsoleLine("There is no option " + test_support::Quoted(option) +
                       ". The options: --old-windows --own-session --keep-pictures "
                       "--program EXE");
      return std::nullopt;
    }
  }
  for (; i < argc; ++i) command.names.push_back(argv[i]);
  return command;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // A crash, or a DLL Windows cannot find, ends the row's program instead
  // of waiting in a dialog; the probe and the program inherit this.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  const auto command = ReadCommand(argc, argv);
  if (!command) return 2;
  const auto rows = Chosen(command->names);
  if (!rows) return 2;
  const auto only_run = OnlyRunInSession();
  if (!only_run) {
    kit::ConsoleLine(
        "Another run of the test kit is running on this desktop. Wait until its window says "
        "\"N passed, N failed, N skipped\", or close that window, then start this one again.");
    kit::KeepConsoleOpen();
    return 2;
  }
  const kit::RunOptions& options = command->options;
  const bool as_older_windows = options.as_older_windows;
  const std::wstring top = test_support::FolderOf(test_support::ExePath());
  const kit::KitFolders kit{
      top, command->program.empty() ? top + L"\\bin\\thermometer.exe" : command->program};
  // First, so that what follows reads the user's own settings again.
  const std::vector<std::string> undone = kit::UndoEarlierRuns(kit);
  kit::ReportFile results(kit.top + L"\\results.txt");
  kit::ResultsPage page(kit);
  const kit::SystemFacts facts = kit::ReadSystemFacts();
  results.Line("Test kit of thermometer " THERMOMETER_VERSION_TEXT ", run " + Now() + " in " +
               Utf8(kit.top));
  results.Line(kit::WindowsText(facts));
  results.Line(kit::ScreenText(facts));
  results.Line("Decimal separator: " + test_support::Quoted(facts.decimalSeparator));
  if (as_older_windows)
    results.Line(
        "As older Windows (--old-windows): the program's lookups of the functions "
        "after XP find nothing");
  if (!results.ok()) kit::ConsoleLine("(results.txt could not be written)");
  for (const auto& line : undone) results.Line(line);
  page.Header(results.TakeLines());
  MoveConsoleAside();

  int passed = 0, failed = 0, skipped = 0, number = 0;
  const std::string of = " of " + std::to_string(rows->size()) + ": ";
  for (const auto& row : *rows) {
    const std::string place = "row " + std::to_string(++number) + of;
    if (const std::string why = kit::NotRunHere(row, options); !why.empty()) {
      ++skipped;
      results.Line(place + "SKIP " + row.name + ": not run here: " + why);
      page.Row(row.name, kit::Verdict::SKIP, results.TakeLines());
      continue;
    }
    const kit::RowOutcome outcome = kit::RunRow(kit, row, options);
    (outcome.passed ? passed : failed)++;
    results.Line(place + (outcome.passed ? "PASS " : "FAIL ") + row.name + " (" +
                 SecondsText(outcome.seconds) + ")");
    if (!outcome.passed) {
      for (const auto& seen : outcome.seen) results.Line("    " + seen);
      results.Line(std::string("    the row's log and pictures: runs\\") + row.name);
    }
    for (const auto& part : outcome.not_run) results.Line("    part not run here: " + part);
    for (const auto& done : outcome.done) results.Line("    (" + done + ")");
    page.Row(row.name, outcome.passed ? kit::Verdict::PASS : kit::Verdict::FAIL,
             results.TakeLines());
  }
  results.Line(std::to_string(passed) + " passed, " + std::to_string(failed) + " failed, " +
               std::to_string(skipped) + " skipped");
  page.Closing(results.TakeLines());
  kit::KeepConsoleOpen();
  return failed == 0 ? 0 : 1;
}
