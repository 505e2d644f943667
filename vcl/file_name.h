// A path cut to its file name: portable, so that the Win32 backend and the
// guard, which may include no more of the core than its types, share it.
#pragma once

#include "vcl/types.h"

namespace vcl {

// The file name of a path: what follows its last separator, or all of it.
// For the program's title in the error box, and a faulting module's name.
String FileNameOf(const String& path);

}  // namespace vcl
