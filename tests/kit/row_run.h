// One row of the kit, the one runner of a row on Windows and under Wine
// (tests/e2e/run-row.sh runs the suite's rows through it): a fresh folder
// with the program and the row's library, the probe's run of the row with a
// bound, and the tidying up after it.
#pragma once

#include <string>
#include <vector>

#include "rows.h"

namespace kit {

// Where the kit's files are, below the folder it was unpacked into.
struct KitFolders {
  std::wstring top;           // run-tests.exe, results.txt
  std::wstring program;       // the program under test: bin's unless --program EXE
  std::wstring bin() const;   // thermometer.exe, probe.exe, in_program.dll
  std::wstring runs() const;  // a folder per row
  // The kelvralib.dll a row gets; empty for a row without one.
  std::wstring Library(rows::Library library) const;
};

struct RowOutcome {
  bool passed = false;
  double seconds = 0;
  std::vector<std::string> seen;     // the failed checks, and why the run stopped
  std::vector<std::string> done;     // what the kit did after the row
  std::vector<std::string> not_run;  // the parts the row left out here, and why
};

// What run-tests.exe is told besides the rows, by its options.
struct RunOptions {
  bool as_older_windows = false;  // --old-windows: the probe hides the functions after XP
  bool own_session = false;       // --own-session: the session is the run's alone (Wine's
                                  // suite), so rows that end it or set its sign-in density run
  bool keep_pictures = false;     // --keep-pictures: a passed row's pictures stay too
};

// The bound on the probe's run of a row (ROW_BOUND_SECONDS of
// cmake/WineTests.cmake): it bounds its own waits, so this catches one that
// hangs.
constexpr int kRowBoundSeconds = KIT_ROW_BOUND_SECONDS;

RowOutcome RunRow(const KitFolders& kit, const rows::RowFacts& row, const RunOptions& options);

// Ends the programs that rows of an earlier run left running and puts back
// the settings they left changed (their records and undo files); a line for
// each thing done.
std::vector<std::string> UndoEarlierRuns(const KitFolders& kit);

}  // namespace kit
