// The x87 unit, where the program computes its long double arithmetic (a
// number to text, say): the state it computes in, set at start. Both
// our targets are x86. What keeps that state around calls into foreign code
// is the guard's (guard/x87.h).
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

// Clears pending exceptions first, so that unmasking none of them can trap.
inline void SetX87Control(std::uint16_t control) {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
}

}  // namespace vcl
