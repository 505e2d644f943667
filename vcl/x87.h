// The x87 unit, where the program computes its long double arithmetic (the
// reading in tenths to text): the state it computes in, and the helpers that
// keep that state around calls into foreign code. Both our targets are x86.
#pragma once

#include <cstdint>

#if !defined(__i386__) && !defined(__x86_64__)
#error "the x87 unit is where long double is computed; this target has none"
#endif

namespace vcl {

// Extended (64-bit) precision, rounding to nearest, every exception masked.
// Set at start, since a library bound at load time runs its own start-up
// code before ours and may leave another.
constexpr std::uint16_t kFpuControl = 0x037F;

inline std::uint16_t X87Control() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

inline std::uint16_t X87Status() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status;
}

// Clears pending exceptions first, so that unmasking none of them can trap.
inline void SetX87Control(std::uint16_t control) {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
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

}  // namespace vcl
