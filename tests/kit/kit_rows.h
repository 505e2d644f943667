// The rows the kit runs: every row of tests/e2e/rows.def, with the build of
// the fake it needs and what it needs of the Windows it runs on.
#pragma once

#include <string>
#include <vector>

#include "system_facts.h"

namespace kit {

enum class Library {
  kFake,       // the scripted fake, __stdcall
  kFakeCdecl,  // the same built __cdecl: the rows cdecl and *_cdecl
  kStandIn,    // the stand-in the release ships: the row unpacked
};

struct KitRow {
  std::string name;
  Library library = Library::kFake;
};

const std::vector<KitRow>& KitRows();

// Why the row cannot run in this Windows session, in words; empty if it can.
std::string NotRunHere(const KitRow& row, const SystemFacts& facts);

}  // namespace kit
