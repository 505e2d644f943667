// Whether the system draws a maximised window where it says it is. A row can
// only compare the program's maximised label with the screen at the client
// area the system reports; where the system itself draws a maximised window
// elsewhere (Wine 10 draws it inside the screen, frame and all, while its
// window rectangle starts off-screen as on Windows), no program could pass.
// So the probe proves that with a window of its own first.
#pragma once

#include <optional>
#include <string>

#include "session.h"

namespace probe {

struct MaximisedDrawing {
  // Set when the probe's own maximised window showed its pattern somewhere
  // else than its client area: what was seen, for the report.
  std::optional<std::string> fault;
};

// Shows a window of the probe's own, of the stored style, on the primary
// monitor, which paints a pattern that tells each pixel's place in its client
// area, and reads the screen where ClientToScreen and GetClientRect put that
// area: normal first, where the pattern must be found in place, then
// maximised. Takes the foreground for about a second: run it before the
// program starts. No fault is claimed unless the normal window is in place and
// the maximised one's pattern is found elsewhere.
MaximisedDrawing CheckMaximisedDrawing();

// True if the label's drawing while maximised can be checked here; else notes
// that `what` is a part not run here, with the fault the probe saw.
bool DrawsMaximisedRight(Session& s, const MaximisedDrawing& system, const std::string& what);

}  // namespace probe
