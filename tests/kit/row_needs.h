// What a row needs of the Windows it runs on (NEEDS in tests/e2e/rows.def)
// means on this one: whether the kit runs the row here, and why not.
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
