// In the simulation each test makes its own application and sets this.
#include "vcl/application.h"

namespace vcl {

TApplication* Application = nullptr;

}  // namespace vcl
