// The x87 control word, as the guards keep it around foreign calls.
// Both our targets are x86 and compute long double on the x87.
#pragma once

#include <cstdint>

#if !defined(__i386__) && !defined(__x86_64__)
#error "the x87 unit is where long double is computed; this target has none"
#endif

namespace vcl {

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

// For a call that stopped half-way: its registers on the x87 stack go too.
// Nothing of ours is on that stack across a call.
inline void ResetX87(std::uint16_t control) {
  asm volatile("fninit\n\tfldcw %0" : : "m"(control));
}

}  // namespace vcl
