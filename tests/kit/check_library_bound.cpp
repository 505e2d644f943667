// check-library-bound.exe: the checking process with kelvralib.dll bound at
// load time, as the program has it: Windows loads the library, and the DLLs
// it brings, before this program's start-up code runs, and that can change
// what the start-up does (a library that brings libgcc as a DLL takes the
// program's unwind tables). So it starts as the program starts, then makes
// the program's calls (library_run.h). check-library.exe runs it from a
// folder of its own that holds the library and what lies beside it.
#include "library_run.h"
#include "sensor/kelvralib_abi.h"
#include "vcl/win32/process_start.h"

int wmain() {
  vcl::win32::PrepareProcess();
  // The import that binds the library at load time.
  volatile auto bind = &kelvralib_dll::load_kelvra;
  static_cast<void>(bind);
  return kit::RunBoundLibrary();
}
