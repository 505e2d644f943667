// What a row needs of the Windows it runs on (NEEDS in tests/e2e/rows.def)
// means on this one: whether the kit runs the row here, and why not.
#pragma once

#include <string>

#include "row_run.h"
#include "rows.h"

namespace kit {

// Why the row cannot run in this Windows session, in words; empty if it
// can, as the run's options have it. Any density can: each row expects what
// the program must do at its window's.
std::string NotRunHere(const rows::RowFacts& row, const RunOptions& options);

}  // namespace kit
