#include "row_needs.h"

#include "density.h"

namespace kit {
namespace {

using rows::Needs;
using test_support::kDesignPpi;

}  // namespace

std::string NotRunHere(const rows::RowFacts& row, const SystemFacts& facts,
                       const RunOptions& options) {
  switch (row.needs) {
    case Needs::ANY_SESSION:
      return {};
    case Needs::SIGN_IN_DENSITY:
      if (options.own_session) return {};
      return "it changes the density Windows reads when the user signs in";
    case Needs::END_OF_SESSION:
      if (options.own_session) return {};
      return "it ends the Windows session, and this run with it";
    case Needs::DENSITY_CHANGE:
      // The probe sends WM_DPICHANGED itself, so elsewhere it runs as the
      // rows at 96 ppi do.
      if (options.as_older_windows)
        return "it changes the density while the program runs (WM_DPICHANGED), which Windows "
               "before 8.1 never does, and this run is as older Windows (--old-windows)";
      [[fallthrough]];
    case Needs::DESIGN_DENSITY:
      if (facts.ppi == kDesignPpi) return {};
      return "it measures at 96 ppi and this screen is at " + std::to_string(facts.ppi) +
             " ppi (sign in at 100 % scale to run it)";
  }
  return {};
}

}  // namespace kit
