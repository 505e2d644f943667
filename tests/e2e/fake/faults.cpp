// The faults a library can make inside a call: each a real one of its kind,
// made by the instruction that makes it in a real library.
#include "faults.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "log.h"
#include "script.h"
#include "vcl/mxcsr.h"

namespace fake {
namespace {

constexpr unsigned kMxcsrZeroDivideMask = 0x200;

volatile bool endless = true;  // keeps the compiler from seeing the recursion never ends

__attribute__((noinline)) void Recurse(volatile char* caller) {
  volatile char frame[1024];
  frame[0] = caller[0];
  if (endless) Recurse(frame);
  caller[1] = frame[1];  // work after the call: no tail call
}

// Its first instruction writes through a null pointer: the address the
// fault happens at is the function's own, which the log gives.
__attribute__((naked, noinline)) void WriteToNull() {
  asm("movl $1, 0\n");
}

}  // namespace

void Fault(int kind) {
  if (kind == kPrivileged) {
    asm volatile("movw $0x379, %%dx\n\tinb %%dx, %%al" : : : "eax", "edx");
  } else if (kind == kStackOverflow) {
    volatile char top[2] = {};
    Recurse(top);
  } else if (kind == kEndsProcess) {
    ExitProcess(1);
  } else if (kind == kNeverReturns) {
    for (;;) Sleep(INFINITE);
  } else if (kind == kDivideByZero) {
    asm volatile("xorl %%ecx, %%ecx\n\tdivl %%ecx" : : : "eax", "ecx", "edx");
  } else if (kind == kSseDivideByZero) {
    // 1.0f / 0.0f in SSE with the division by zero unmasked. Assembly: the
    // fake is built for processors without SSE, and this never returns.
    vcl::SetMxcsr(vcl::Mxcsr() & ~kMxcsrZeroDivideMask);
    static const float kOneAndZero[2] = {1.0F, 0.0F};
    asm volatile("movss (%0), %%xmm0\n\tdivss 4(%0), %%xmm0" : : "r"(kOneAndZero) : "memory");
  } else {
    char at[16];
    std::snprintf(at, sizeof at, "%08X",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&WriteToNull)));
    Log(std::string("access_violation ") + at, "write 00000000");
    WriteToNull();
  }
  ExitProcess(99);  // not reached
}

}  // namespace fake
