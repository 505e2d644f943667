// What a row needs of the Windows it runs on (NEEDS in tests/e2e/rows.def)
// means on this one: whether the kit runs the row here, and why not.
#pragma once

#include <string>

#include "row_run.h"
#include "rows.h"
#include "system_facts.h"

namespace kit {

// Why the row cannot run in this Windows session, in words; empty if it
// can, as the run's options have it.
std::string NotRunHere(const rows::RowFacts& row, const SystemFacts& facts,
                       const RunOptions& options);

}  // namespace kit
