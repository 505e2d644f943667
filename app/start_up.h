// The program's start-up and run on a platform: what the entry point does on
// Windows, and what a unit test does on the simulated one.
#pragma once

#include "vcl/backend.h"

// Initialises the application, creates Form1 and runs the loop; returns the
// process's exit code. Whatever escapes (the window cannot be made, the
// memory runs out) is shown in the error box, as a handler's fault is, and
// the run ends with 1, without polling.
int RunProgram(vcl::Backend& platform);
