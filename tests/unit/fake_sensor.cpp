#include "tests/unit/fake_sensor.h"

#include <algorithm>
#include <cstring>

#include "guard/fault.h"
#include "sensor/kelvralib_abi.h"
#include "tests/support/x87_leftovers.h"
#include "vcl/mxcsr.h"
#include "vcl/sim/simulation.h"
#include "vcl/x87.h"

namespace fake_sensor {
namespace {

Script script;
vcl::sim::Simulation* clock = nullptr;
std::vector<Call> calls;

// The floating-point state a library's loop runs in: the control words, the
// x87 tag word and what the registers in use hold.
struct LoopState {
  std::uint16_t x87 = vcl::X87Control();
  std::uint32_t mxcsr = vcl::Mxcsr();
  std::uint16_t tags = 0;
  std::uint8_t registers[80] = {};  // ST(0)..ST(7), the empty ones zeroed
  LoopState() {
    std::uint8_t image[108];  // as FNSAVE stores it, which empties the unit
    asm volatile("fnsave %0\n\tfrstor %0" : "=m"(image));
    tags = static_cast<std::uint16_t>(image[8] | image[9] << 8);
    const unsigned top = (image[5] >> 3) & 7;
    for (unsigned i = 0; i < 8; ++i) {
      if (((tags >> (2 * ((top + i) & 7))) & 3) != 3)
        std::memcpy(registers + 10 * i, image + 28 + 10 * i, 10);
    }
  }
  bool operator==(const LoopState&) const = default;
};

std::uint8_t Respond(const Answer& a, const char* name, std::int32_t argument) {
  const std::size_t index = calls.size();
  calls.push_back({clock->Now(), name, argument});
  clock->Busy(a.takesMs);
  if (a.loopX87) vcl::SetX87Control(a.loopX87);
  if (a.loopMxcsr) vcl::SetMxcsr(a.loopMxcsr);
  if (a.loopMmx) test_support::LeaveX87Stack(true, 0);
  const LoopState before;
  if (a.pumpsMs) clock->Pump(a.pumpsMs);
  calls[index].loopStateKept = LoopState{} == before;
  if (a.leavesX87 != 0) vcl::SetX87Control(a.leavesX87);
  if (a.leavesMxcsr != 0) vcl::SetMxcsr(a.leavesMxcsr);
  test_support::LeaveX87Stack(a.leavesMmx, a.leavesValues);
  if (a.faults) {
    throw guard::EExternal(L"Access violation at address 00001234 in module 'kelvralib.dll'");
  }
  calls[index].returned = clock->Now();
  return a.status;
}

}  // namespace

void Install(const Script& s, vcl::sim::Simulation& c) {
  script = s;
  clock = &c;
  calls.clear();
}

const std::vector<Call>& Calls() {
  return calls;
}

int CountOf(const std::string& name) {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

}  // namespace fake_sensor

namespace kelvralib_dll {

std::uint8_t load_kelvra(std::int32_t port) {
  return fake_sensor::Respond(fake_sensor::script.load, "load_kelvra", port);
}

std::uint8_t get_temp(std::int32_t selector, std::uint16_t* reading) {
  auto& reads = fake_sensor::script.reads;
  const fake_sensor::Answer a = reads.empty() ? fake_sensor::Answer{0} : reads.front();
  if (reads.size() > 1) reads.pop_front();
  const std::uint8_t status = fake_sensor::Respond(a, "get_temp", selector);
  if (status == 1) {
    const std::uint64_t value = a.wideRaw << 16 | a.raw;
    std::memcpy(reading, &value, std::min(a.writesBits, 64u) / 8);
  }
  return status;
}

std::uint8_t unload_kelvra() {
  return fake_sensor::Respond(fake_sensor::script.unload, "unload_kelvra", 0);
}

}  // namespace kelvralib_dll
