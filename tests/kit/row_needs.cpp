#include "row_needs.h"

namespace kit {
namespace {

using rows::Needs;

}  // namespace

std::string NotRunHere(const rows::RowFacts& row, const RunOptions& options) {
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
      // The probe sends WM_DPICHANGED itself, so it runs wherever the
      // program could be sent one.
      if (!options.as_older_windows) return {};
      return "it changes the density while the program runs (WM_DPICHANGED), which Windows "
             "before 8.1 never does, and this run is as older Windows (--old-windows)";
  }
  return {};
}

}  // namespace kit
