// The program's process from outside: the functions of in_program.dll run
// there as threads of its own, their arguments in its memory (remote_memory.h).
#pragma once

#include <windows.h>

#include <optional>

#include "remote_memory.h"

namespace probe {

// A thread of the program's process started at `start`; its exit code, or
// nothing if it did not end within timeout_ms.
std::optional<DWORD> RunRemoteThread(HANDLE process, const void* start, void* argument,
                                     DWORD timeout_ms);

// in_program.dll loaded into the program's process (both are 32-bit
// processes of one system, so LoadLibraryW and the DLL's exports sit where
// they sit here), then its export `name` run there with `argument` (an
// address in the program, or a number). Its answer, or nothing.
std::optional<DWORD> RunInProgram(HANDLE process, const char* name, void* argument,
                                  DWORD timeout_ms = 5000);

}  // namespace probe
