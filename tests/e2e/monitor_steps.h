// Steps on a desk with more than one monitor: the window taken to another
// monitor, as a user drags it there, maximised and restored on it.
#pragma once

#include "session.h"

namespace probe {

// Maximised on its own monitor and then on a second one: each time it fills
// that monitor's work area as the system maximises a window there, and
// restored it stands where it stood before. With one monitor, the second
// is a part not run here.
void MaximisedOnEachMonitor(Session& s);

}  // namespace probe
