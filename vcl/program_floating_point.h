// A handler that a foreign library's own message loop runs, inside a call,
// computes under the program's floating-point state: an empty x87 register
// stack in the program's control word, and the program's MXCSR. The library
// finds its own back when the handler returns to it, registers, flags and
// all. x86 assembly, the core's only, in a header of its own.
#pragma once

#include <cstdint>

#include "vcl/mxcsr.h"
#include "vcl/x87.h"

namespace vcl {

class ProgramFloatingPoint {
 public:
  // sse: the system runs SSE code, so there is an MXCSR to keep.
  explicit ProgramFloatingPoint(bool sse) : sse_(sse) {
    // FNSAVE keeps the whole unit, the eight registers too (a library in MMX
    // state has them all full), and then empties it, as FNINIT does.
    asm volatile("fnsave %0" : "=m"(x87_));
    SetX87Control(kFpuControl);
    if (sse_) {
      mxcsr_ = Mxcsr();
      SetMxcsr(kMxcsr);
    }
  }
  ~ProgramFloatingPoint() {
    if (sse_) SetMxcsr(mxcsr_);
    // Whatever the handler left on the stack goes; an exception the library
    // left pending is pending again, as it was.
    asm volatile("frstor %0" : : "m"(x87_));
  }
  ProgramFloatingPoint(const ProgramFloatingPoint&) = delete;
  ProgramFloatingPoint& operator=(const ProgramFloatingPoint&) = delete;

 private:
  const bool sse_;
  std::uint32_t mxcsr_ = 0;
  std::uint8_t x87_[108] = {};  // the environment, then the eight registers
};

}  // namespace vcl
