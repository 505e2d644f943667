// The message loop a library with a window of its own runs inside a call.
#pragma once

#include <windows.h>

namespace fake {

// Runs the thread's messages for `ms` milliseconds inside `call`, and logs
// what it dispatched and whether the handlers kept its floating-point state.
void RunMessageLoop(const char* call, DWORD ms);

}  // namespace fake
