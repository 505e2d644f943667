// The SSE unit's control and status register, MXCSR: which of its floating-
// point errors interrupt, how it rounds, and whether it flushes tiny numbers
// to zero. Our own code computes in the x87 unit (vcl/x87.h), but Windows'
// own code is SSE2 from Windows 8 on, so the program sets this at start too,
// and keeps it around calls into foreign code. A processor (or a system)
// without SSE has no such register: the caller asks first.
#pragma once

#include <cstdint>

namespace vcl {

// Every exception masked, rounding to nearest, no flush-to-zero, no
// denormals-are-zero: the state Windows starts a thread in.
constexpr std::uint32_t kMxcsr = 0x1F80;

inline std::uint32_t Mxcsr() {
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  return mxcsr;
}

inline void SetMxcsr(std::uint32_t mxcsr) {
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

}  // namespace vcl
