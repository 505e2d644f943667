// In the simulation the foreign library is C++ linked in, and a fault is an
// ordinary C++ exception: the call is the compiler's, and only the x87 state
// (its control word and its register stack) is ours to keep, as on the real
// platform.
#include "guard/guard.h"
#include "vcl/x87.h"

namespace vcl {

void RunGuarded(PackedCall& call) {
  const std::uint16_t control = X87Control();
  try {
    call.result = call.typed(call);
  } catch (...) {
    ResetX87(control);
    throw;
  }
  SetX87Control(control);
  EmptyX87Stack();  // after: FFREE would trap on an exception left pending
}

}  // namespace vcl
