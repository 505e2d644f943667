// The one rule by which both builds of the guard put the program's floating-
// point state back after a foreign call (guard_win32.cpp and guard_sim.cpp).
#pragma once

#include <cstdint>

#include "guard/x87.h"
#include "vcl/mxcsr.h"

namespace guard {

// What the program computed in before the call.
struct ProgramState {
  std::uint16_t x87Control;
  std::uint32_t mxcsr;
  bool sse;  // the system runs SSE code: there is an MXCSR to keep

  static ProgramState Now(bool sse) { return {vcl::X87Control(), sse ? vcl::Mxcsr() : 0u, sse}; }
  const std::uint32_t* Mxcsr() const { return sse ? &mxcsr : nullptr; }
};

// After a call that returned: MXCSR and the control word are loaded again
// only where the library changed them (an exception left pending counts as a
// change; the loads are not free, and the guard's cost is measured), then
// the register stack is emptied.
inline void PutBackAfterReturn(const ProgramState& program) {
  constexpr std::uint16_t kErrorSummary = 0x80;  // an unmasked exception is pending
  if (program.sse && vcl::Mxcsr() != program.mxcsr) vcl::SetMxcsr(program.mxcsr);
  if (vcl::X87Control() != program.x87Control || (X87Status() & kErrorSummary)) {
    vcl::SetX87Control(program.x87Control);
  }
  EmptyX87Stack();  // only now: FFREE would trap on an exception left pending
}

// After a call that stopped half-way: its registers on the x87 stack go too.
inline void PutBackAfterFault(const ProgramState& program) {
  ResetX87(program.x87Control);
  if (program.sse) vcl::SetMxcsr(program.mxcsr);
}

}  // namespace guard
