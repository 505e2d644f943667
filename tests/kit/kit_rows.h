// The rows the kit runs are every row of tests/e2e/rows.def (rows::kRows),
// each with the library it runs with and what it needs of the Windows it
// runs on; this says what that need means here.
#pragma once

#include <string>

#include "rows.h"
#include "system_facts.h"

namespace kit {

// Why the row cannot run in this Windows session, in words; empty if it
// can. as_older_windows: the run hides the functions after XP from the
// program (run-tests.cmd --old-windows).
std::string NotRunHere(const rows::RowFacts& row, const SystemFacts& facts, bool as_older_windows);

}  // namespace kit
