// The driver keeps time with the end-to-end probe's clock, the one the fake
// sensor library stamps its log with; it only polls more often by default.
#pragma once

#include "../../tests/e2e/clock.h"

namespace bench {

using probe::NowMs;

template <typename Done>
bool WaitUntil(Done done, double timeout_ms, DWORD poll_ms = 5) {
  return probe::WaitUntil(done, timeout_ms, poll_ms);
}

}  // namespace bench
