// Binds the program's application object to the Win32 backend.
#include "vcl/application.h"
#include "vcl/win32/backend.h"

namespace vcl {
namespace {

win32::Win32Backend theBackend;
TApplication theApplication(theBackend);

}  // namespace

TApplication* Application = &theApplication;

}  // namespace vcl
