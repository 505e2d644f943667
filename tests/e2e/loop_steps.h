// Steps against a fake library whose calls run a message loop of their own
// (the fake's "pump" lines), as a library with a hidden window does.
#pragma once

#include <functional>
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
  // The floating-point state it ran in (its begin line), and how often it
  // found that state again after our handlers had run, or lost it.
  std::string control, mxcsr;
  int kept = 0;
  int lost = 0;
};

std::vector<Loop> LoopsIn(const std::vector<test_support::Call>& log, const std::string& call);

// No sensor call starts while another call's loop runs.
void ExpectNoCallInsideALoop(Session& s, const std::vector<test_support::Call>& log);

// The user closes while a get_temp's loop runs: the release waits until that
// get_temp has returned, the title reads "un load Ok" through the pause and
// the program exits with 0 about 2 s after the release.
void CloseDuringLoopingRead(Session& s);

// A library that sets its own floating-point state before its loop: the
// user resizes the window inside a get_temp's loop, and the library finds its
// state as it was after every message its loop handed to the program; the
// program's MXCSR is its own again at every call.
void HandlersInLoopingRead(Session& s);

// A library whose loop runs in MMX state, every x87 register full: the
// user's resize runs inside a get_temp's loop, and the reading shows and
// looks as it should.
void HandlersInMmxLoop(Session& s);

// Windows asks to end the session inside a get_temp's loop (`end` asks it,
// true when the program refused), then says it goes on: the program reads
// on, and the user's close releases the sensor once.
void SessionEndInLoopingRead(Session& s, const std::function<bool()>& end);

// The user closes with the poll armed and the release runs a loop: ticks
// reach that loop, but no get_temp runs during the release or after it, and
// the program exits with 0 about 2 s after the release has returned.
void CloseWithLoopingRelease(Session& s);

}  // namespace probe
