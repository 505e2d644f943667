// The rows the kit runs: every row of tests/e2e/rows.def, with the library
// it runs with and what it needs of the Windows it runs on.
#pragma once

#include <string>
#include <vector>

#include "rows.h"
#include "system_facts.h"

namespace kit {

struct KitRow {
  std::string name;
  rows::Library library = rows::Library::STDCALL_FAKE;
  rows::Needs needs = rows::Needs::ANY_SESSION;
};

const std::vector<KitRow>& KitRows();

// Why the row cannot run in this Windows session, in words; empty if it can.
std::string NotRunHere(const KitRow& row, const SystemFacts& facts);

}  // namespace kit
