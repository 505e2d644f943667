// What a library with a window of its own does inside a call: it runs the
// thread's messages for a while, and like a careless one it takes a WM_QUIT it
// finds and drops it.
#include "pump.h"

#include <cstdio>
#include <string>

#include "fpu_habits.h"
#include "log.h"
#include "script.h"
#include "vcl/mxcsr.h"
#include "vcl/x87.h"

namespace fake {
namespace {

// The floating-point state a loop runs in, as its handlers must leave it.
struct LoopState {
  unsigned control = vcl::X87Control(), flags = X87Flags(), mxcsr = vcl::Mxcsr();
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
