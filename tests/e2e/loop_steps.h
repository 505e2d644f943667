// Steps against a fake library whose calls run a message loop of their own
// (the fake's "pump" lines), as a library with a hidden window does.
#pragma once

#include <string>
#include <vector>

#include "fake_log.h"
#include "session.h"

namespace probe {

// One message loop the fake ran inside a call: from its begin line to its end
// line; end is 0 while it still runs.
struct Loop {
  std::string call;
  double begin = 0;
  double end = 0;
  int ticks = 0;  // WM_TIMER messages it dispatched
  int quits = 0;  // WM_QUIT messages it took
};

std::vector<Loop> LoopsIn(const std::vector<test_support::Call>& log, const std::string& call);

// No sensor call starts while another call's loop runs.
void ExpectNoCallInsideALoop(Session& s, const std::vector<test_support::Call>& log);

// The user closes while a get_temp's loop runs: the release waits until that
// get_temp has returned, the title reads "un load Ok" through the pause and
// the program exits with 0 about 2 s after the release.
void CloseDuringLoopingRead(Session& s);

// The user closes with the poll armed and the release runs a loop: ticks
// reach that loop, but no get_temp runs during the release or after it, and
// the program exits with 0 about 2 s after the release has returned.
void CloseWithLoopingRelease(Session& s);

}  // namespace probe
