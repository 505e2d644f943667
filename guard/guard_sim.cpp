// In the simulation the foreign library is C++ linked in, and a fault is an
// ordinary C++ exception: the call is the compiler's, and only the
// floating-point state (the x87 control word and register stack, and MXCSR,
// which every x86-64 host has) is ours to keep, as on the real platform.
#include "guard/guard.h"
#include "guard/put_back.h"
#include "vcl/mxcsr.h"

namespace guard {

void RunGuarded(PackedCall& call) {
  const ProgramState program = ProgramState::Now(true);
  try {
    call.result = call.typed(call);
  } catch (...) {
    PutBackAfterFault(program);
    if (call.record) call.record->returned = false;
    throw;
  }
  if (call.record) {
    call.record->read(*call.record, {}, {}, 0, program.x87Control, program.Mxcsr(), call.count);
  }
  PutBackAfterReturn(program);
}

// The compiler made the call: only the control word is ours to see, and
// the stack's bytes stay 0, which tells no convention.
void GuardRecord::ReadReturn(GuardRecord& record, const GuardRegisters&, const GuardRegisters&,
                             std::uint32_t, std::uint16_t x87Control, const std::uint32_t* mxcsr,
                             unsigned) {
  record = GuardRecord{};
  record.returned = true;
  record.x87ControlBefore = x87Control;
  record.x87ControlAfter = vcl::X87Control();
  record.sse = true;
  record.mxcsrBefore = *mxcsr;
  record.mxcsrAfter = vcl::Mxcsr();
}

}  // namespace guard
