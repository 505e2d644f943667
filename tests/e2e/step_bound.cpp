#include "step_bound.h"

#include <utility>

#include "clock.h"
#include "text.h"

namespace probe {
namespace {

// What the watch thread reads, under the lock: the step running now.
struct Watched {
  CRITICAL_SECTION lock;
  std::string prefix;
  std::string what;
  double deadline = 0;  // 0: nothing watched
  DWORD bound_ms = 0;
  HANDLE stop = nullptr;
};

Watched& State() {
  static Watched* state = [] {
    auto* made = new Watched;  // never freed: the thread may outlive main
    InitializeCriticalSection(&made->lock);
    return made;
  }();
  return *state;
}

class Locked {
 public:
  Locked() { EnterCriticalSection(&State().lock); }
  ~Locked() { LeaveCriticalSection(&State().lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

void StartStep(std::string what, DWORD bound_ms) {
  const Locked locked;
  State().what = std::move(what);
  State().bound_ms = bound_ms;
  State().deadline = test_support::NowMs() + bound_ms;
}

DWORD WINAPI Watch(void* /*unused*/) {
  while (WaitForSingleObject(State().stop, 250) == WAIT_TIMEOUT) {
    std::string line;
    {
      const Locked locked;
      if (State().deadline == 0 || test_support::NowMs() < State().deadline) continue;
      line = "FAIL " + State().prefix + ": " + State().what + " ends within " +
             std::to_string(State().bound_ms / 1000) +
             " s [seen: it still ran; the probe ends here]";
    }
    test_support::PrintLine(line);
    // The thread that hung may hold any lock: no exit handlers.
    TerminateProcess(GetCurrentProcess(), 3);
  }
  return 0;
}

}  // namespace

StepWatch::StepWatch(test_support::Checks& report) {
  State().prefix = report.prefix();
  State().stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  StartStep("the row's first step", kStepBoundMs);
  report.OnEachCheck(
      [](const std::string& what) { StartStep("the step after \"" + what + "\"", kStepBoundMs); });
  CloseHandle(CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr));
}

StepWatch::~StepWatch() {
  const Locked locked;
  State().deadline = 0;
  SetEvent(State().stop);
}

BoundedStep::BoundedStep(std::string what, DWORD bound_ms) {
  bool watched = false;
  {
    const Locked locked;
    outer_what_ = State().what;
    outer_bound_ = State().bound_ms;
    watched = State().deadline != 0;
  }
  if (watched) StartStep(std::move(what), bound_ms);
}

BoundedStep::~BoundedStep() {
  {
    const Locked locked;
    if (State().deadline == 0) return;
  }
  // The step it was part of goes on, with its bound from here.
  StartStep(outer_what_, outer_bound_);
}

}  // namespace probe
