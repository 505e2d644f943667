// One row of the kit, as tests/e2e/run-row.sh and ctest run it under Wine:
// a fresh folder under the kit with the program and the row's library,
// the probe's run of the row with a bound, and the tidying up after it.
#pragma once

#include <string>
#include <vector>

#include "rows.h"

namespace kit {

// Where the kit's files are, below the folder it was unpacked into.
struct KitFolders {
  std::wstring top;           // run-tests.exe, results.txt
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

// as_older_windows: the probe hides the functions after XP from the program.
RowOutcome RunRow(const KitFolders& kit, const rows::RowFacts& row, bool as_older_windows);

// Puts back the settings that rows of an earlier run left changed (their
// undo files); the names of those rows.
std::vector<std::string> UndoEarlierRuns(const KitFolders& kit);

}  // namespace kit
