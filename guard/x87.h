// What the guard does to the x87 unit around a foreign call, beyond putting
// the program's control word back (vcl/x87.h): read what is pending, and
// empty the register stack the call may have left in use.
#pragma once

#include <cstdint>

#include "vcl/x87.h"

namespace guard {

inline std::uint16_t X87Status() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status;
}

// Frees every x87 register, so that neither MMX state (every register
// tagged full) nor values a call pushed and left remain, as EMMS would do on
// a unit with MMX; FFREE works on any i686, which need not have MMX. The
// control word stays. Nothing of ours is on that stack across a call. FFREE
// waits: an unmasked exception left pending must be cleared first.
inline void EmptyX87Stack() {
  asm volatile(
      "ffree %%st(0)\n\tffree %%st(1)\n\tffree %%st(2)\n\tffree %%st(3)\n\t"
      "ffree %%st(4)\n\tffree %%st(5)\n\tffree %%st(6)\n\tffree %%st(7)" ::
          : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

// For a call that stopped half-way: its registers on the x87 stack go too.
// Nothing of ours is on that stack across a call.
inline void ResetX87(std::uint16_t control) {
  asm volatile("fninit\n\tfldcw %0" : : "m"(control));
}

}  // namespace guard
