// Timers as SetTimer's: a start replaces a running period, and the loop
// delivers a due tick after what the user did (world.cpp).
#include "vcl/sim/backend.h"

namespace vcl::sim {

TimerHandle SimTimers::Create(TimerSink& sink) {
  const TimerHandle handle = world_.next++;
  world_.timers[handle].sink = &sink;
  return handle;
}

bool SimTimers::Start(TimerHandle timer, unsigned milliseconds) {
  world_.Record(CallKind::StartTimer, timer);
  if (world_.settings.TimersFail) return false;
  World::Timer& t = world_.timers.at(timer);
  t.state = {true, milliseconds};
  t.due = world_.now + milliseconds;
  return true;
}

void SimTimers::Stop(TimerHandle timer) {
  world_.Record(CallKind::StopTimer, timer);
  world_.timers.at(timer).state.Armed = false;
}

void SimTimers::Destroy(TimerHandle timer) {
  world_.timers.erase(timer);
}

}  // namespace vcl::sim
