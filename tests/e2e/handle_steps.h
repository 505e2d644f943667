// The program's GDI and USER objects through readings, resizes and changes
// of density, as the system counts them.
#pragma once

#include "session.h"

namespace probe {

// After a warm-up round (readings, a resize there and back, a change of
// density there and back), three more rounds leave the program with as many
// GDI and USER objects as it had (GetGuiResources). Where the system counts
// none (Wine answers 0), that part is not run here: the Wine suite's soak
// reads Wine's trace instead.
void HandlesStayFlat(Session& s);

}  // namespace probe
