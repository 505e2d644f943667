// Real faults, so that only the program's own guard can save it.
#pragma once

namespace fake {

// Acts out `kind`, one of script.h's faults (or the exit or hang no guard can
// catch); never returns.
[[noreturn]] void Fault(int kind);

}  // namespace fake
