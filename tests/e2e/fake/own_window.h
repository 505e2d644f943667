// A library that makes a window of its own inside a call, whose procedure
// faults as the system creates it.
#pragma once

namespace fake {

// window_fault: in the call named `call` (load_kelvra or get_temp), makes the
// window; its procedure writes through a null pointer on WM_CREATE. Returns
// only where the system swallowed the fault, which is logged.
void MakeFaultingWindow(const char* call);

}  // namespace fake
