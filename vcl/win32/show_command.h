// Each ShowCommand as ShowWindow's own value, both ways.
#pragma once

#include <windows.h>

#include "vcl/backend.h"

namespace vcl::win32 {

int ToShowWindow(ShowCommand command);  // SW_SHOWNORMAL for one not known
// Default for a value not known.
ShowCommand FromShowWindow(WORD value);

}  // namespace vcl::win32
