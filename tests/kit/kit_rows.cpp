#include "kit_rows.h"

namespace kit {
namespace {

constexpr int kDesignPpi = 96;

using rows::Needs;

// WM_DPICHANGED came with Windows 8.1, 6.3.
bool SendsDensityChanges(const SystemFacts& facts) {
  return facts.major > 6 || (facts.major == 6 && facts.minor >= 3);
}

}  // namespace

std::string NotRunHere(const rows::RowFacts& row, const SystemFacts& facts, bool as_older_windows) {
  switch (row.needs) {
    case Needs::ANY_SESSION:
      return {};
    case Needs::SIGN_IN_DENSITY:
      return "it changes the density Windows reads when the user signs in";
    case Needs::END_OF_SESSION:
      return "it ends the Windows session, and this run with it";
    case Needs::DENSITY_CHANGE:
      if (as_older_windows)
        return "it changes the density while the program runs (WM_DPICHANGED), which Windows "
               "before 8.1 never does, and this run is as older Windows (--old-windows)";
      if (!SendsDensityChanges(facts))
        return "it changes the density while the program runs (WM_DPICHANGED), which Windows "
               "before 8.1 never does";
      [[fallthrough]];
    case Needs::DESIGN_DENSITY:
      if (facts.ppi == kDesignPpi) return {};
      return "it measures at 96 ppi and this screen is at " + std::to_string(facts.ppi) +
             " ppi (sign in at 100 % scale to run it)";
  }
  return {};
}

}  // namespace kit
