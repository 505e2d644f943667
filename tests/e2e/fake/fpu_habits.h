// The floating-point habits of a careless library: what it leaves in the x87
// unit and in MXCSR, and the log lines that read them back.
#pragma once

namespace fake {

// Leaves the x87 as a careless runtime would: a division by zero flagged
// (masked while it runs), then the control word `control`.
void LeaveFpu(unsigned control);

// The x87 exception flags; FNSTSW neither waits nor traps.
unsigned X87Flags();

// What the fpu and x87 habits left, read back from the x87 itself.
void LogX87(const char* call);

// MXCSR as the script's habit leaves it, read back, beside `found`, what the
// call was made with.
void LeaveAndLogMxcsr(const char* call, unsigned found);

}  // namespace fake
