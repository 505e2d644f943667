// Narrow ASCII text made wide: an exception's what(), and a property set
// from a narrow literal.
#pragma once

#include "vcl/types.h"

namespace vcl {

// ASCII text written as a narrow literal, widened as-is.
String Widen(const char* text);

}  // namespace vcl
