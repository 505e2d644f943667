// What a library with a window of its own does inside a call: it runs the
// thread's messages for a while, and like a careless one it takes a WM_QUIT it
// finds and drops it.
#include "pump.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fpu_habits.h"
#include "log.h"
#include "script.h"
#include "vcl/mxcsr.h"
#include "vcl/x87.h"
#include "x87_image.h"
#include "x87_leftovers.h"

namespace fake {
namespace {

// The floating-point state a loop runs in, as its handlers must leave it:
// the x87's control word, flags and tags, what its registers in use hold (a
// loop in MMX state keeps its data there), and MXCSR.
struct LoopState {
  unsigned control = vcl::X87Control(), flags = X87Flags(), mxcsr = vcl::Mxcsr();
  unsigned status = 0, tags = 0;
  std::array<std::uint8_t, 80> registers{};  // ST(0)..ST(7); the empty ones zeroed
  LoopState() {
    X87Image image;
    asm volatile("fnsave %0\n\tfrstor %0" : "+m"(image));  // FNSAVE empties the unit
    status = image.Word(4) & 0x3800;                       // the top of the stack
    tags = image.Word(8);
    const unsigned top = status >> 11;
    for (unsigned i = 0; i < 8; ++i) {
      if (((tags >> (2 * ((top + i) & 7))) & 3) != 3)
        std::memcpy(registers.data() + 10 * i, image.bytes + 28 + 10 * i, 10);
    }
  }
  bool operator==(const LoopState&) const = default;
};

}  // namespace

// The script's habit is acted out first, as a library that sets its state as
// it starts its work; from then on the loop computes nothing in floating point
// (an unmasked exception may be pending), and it checks that the handlers it
// ran left that state as it was.
void RunMessageLoop(const char* call, DWORD ms) {
  if (ms == 0) return;
  if (TheScript().fpu.afterCalls) LeaveFpu(TheScript().fpu.control);
  if (TheScript().mxcsr.afterCalls) vcl::SetMxcsr(TheScript().mxcsr.control);
  test_support::LeaveX87Stack(TheScript().x87.mmx, TheScript().x87.values);
  const LoopState state;
  const std::string what = std::string("pump ") + call + " " + std::to_string(ms);
  char begin[96];
  std::snprintf(begin, sizeof begin, "begin cw 0x%04X status 0x%02X mxcsr 0x%04X", state.control,
                state.flags, state.mxcsr);
  LogBesideX87(what, begin);
  const DWORD start = GetTickCount();
  unsigned messages = 0, ticks = 0, quits = 0, kept = 0, lost = 0;
  const auto check = [&] { ++(LoopState{} == state ? kept : lost); };
  for (DWORD gone = 0; gone < ms; gone = GetTickCount() - start) {
    MSG message;
    for (;;) {
      const BOOL got = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
      check();
      if (!got) break;
      if (message.message == WM_QUIT) {
        ++quits;
        continue;
      }
      ++messages;
      if (message.message == WM_TIMER) ++ticks;
      TranslateMessage(&message);
      DispatchMessageW(&message);
      check();
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - gone, QS_ALLINPUT);
  }
  LogBesideX87(what, "end " + std::to_string(messages) + " messages " + std::to_string(ticks) +
                         " ticks " + std::to_string(quits) + " quits " + std::to_string(kept) +
                         " kept " + std::to_string(lost) + " lost");
}

}  // namespace fake
