#include "kit_rows.h"

#include "rows.h"

namespace kit {
namespace {

constexpr int kDesignPpi = 96;

using rows::kRows;
using rows::Row;

// What a running session cannot do (not-here.def).
enum class Needs { sign_in_density, end_session, design_density };

constexpr struct {
  Row row;
  Needs needs;
} kNeeds[] = {
#define NEED(row, need) {Row::row, Needs::need},
#include "not-here.def"
#undef NEED
};

}  // namespace

const std::vector<KitRow>& KitRows() {
  static const std::vector<KitRow> table = [] {
    std::vector<KitRow> all;
    for (const auto& [row, name] : kRows) {
      KitRow kit{name};
      if (rows::UsesCdeclFake(kit.name)) kit.library = Library::kFakeCdecl;
      if (row == Row::unpacked) kit.library = Library::kStandIn;
      all.push_back(kit);
    }
    return all;
  }();
  return table;
}

std::string NotRunHere(const KitRow& row, const SystemFacts& facts) {
  for (const auto& [needing, needs] : kNeeds) {
    if (kRows[static_cast<int>(needing)].name != row.name) continue;
    switch (needs) {
      case Needs::sign_in_density:
        return "it changes the density Windows reads when the user signs in";
      case Needs::end_session:
        return "it ends the Windows session, and this run with it";
      case Needs::design_density:
        if (facts.ppi == kDesignPpi) return {};
        return "it measures at 96 ppi and this screen is at " + std::to_string(facts.ppi) +
               " ppi (sign in at 100 % scale to run it)";
    }
  }
  return {};
}

}  // namespace kit
