// A scripted sensor library linked into the unit tests in place of the DLL.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vcl::sim {
class Simulation;
}

namespace fake_sensor {

struct Answer {
  std::uint8_t status = 1;
  std::uint16_t raw = 0;
  unsigned takesMs = 0;  // time the call keeps the thread busy
  bool faults = false;   // raises an access violation instead of answering
  unsigned pumpsMs = 0;  // runs the thread's events this long, as a library's own loop does
  // The floating-point state the call sets before its loop (0: none), as a
  // library that sets its own as it starts its work.
  std::uint16_t loopX87 = 0;
  std::uint32_t loopMxcsr = 0;
  bool loopMmx = false;           // and runs its loop in MMX state, every x87 register full
  std::uint16_t leavesX87 = 0;    // x87 control word the call leaves behind; 0: none
  std::uint32_t leavesMxcsr = 0;  // MXCSR the call leaves behind; 0: none
  bool leavesMmx = false;         // MMX state left behind, no EMMS
  unsigned leavesValues = 0;      // values left on the x87 stack (up to 8)
  unsigned writesBits = 16;       // of raw into the reading: 0, 16, 32 or 64
  std::uint64_t wideRaw = 0;      // what a wider write puts above raw's 16 bits
};

struct Call {
  long long time;
  std::string name;
  std::int32_t argument;
  long long returned = -1;  // -1 while in progress, or when it faulted
  // The loop's state was its own again after the events it ran: the control
  // words, and the x87 registers in use.
  bool loopStateKept = true;
};

struct Script {
  Answer load{1};
  Answer unload{1};
  std::deque<Answer> reads{};  // the last one repeats
};

// Installs a script for the next run; time comes from the simulated clock.
void Install(const Script& script, vcl::sim::Simulation& clock);
const std::vector<Call>& Calls();
int CountOf(const std::string& name);

}  // namespace fake_sensor
