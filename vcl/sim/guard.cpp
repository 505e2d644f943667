// In the simulation a fault is an ordinary C++ exception; nothing to catch here.
#include "vcl/guard.h"

namespace vcl {

void RunGuarded(void (*body)(void*), void* context) {
  body(context);
}

}  // namespace vcl
