// Each step of a row has a bound, so that a hang ends there, named, instead
// of at the kit's bound for the whole probe. Some waits cannot be bounded
// where they are made: Wine serves VirtualAllocEx and CreateRemoteThread
// into another process by a call that process must run, and waits for it
// with no timeout.
#pragma once

#include <windows.h>

#include <string>

#include "checks.h"

namespace probe {

// A step is what runs between two checks; by default it must end, with the
// next check, within this.
inline constexpr DWORD kStepBoundMs = 60000;

// Watches the row `report` checks while it lives: when a step outlives its
// bound, the probe prints a FAIL that names the step and ends at once.
class StepWatch {
 public:
  explicit StepWatch(test_support::Checks& report);
  ~StepWatch();
  StepWatch(const StepWatch&) = delete;
  StepWatch& operator=(const StepWatch&) = delete;
};

// A named step with a bound of its own, within the step it is part of,
// whose bound starts again when it ends.
class BoundedStep {
 public:
  BoundedStep(std::string what, DWORD bound_ms);
  ~BoundedStep();
  BoundedStep(const BoundedStep&) = delete;
  BoundedStep& operator=(const BoundedStep&) = delete;

 private:
  std::string outer_what_;
  DWORD outer_bound_ = 0;
};

}  // namespace probe
