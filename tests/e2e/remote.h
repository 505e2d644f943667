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

// in_program.dll loaded into the program's process by the thread of
// `window`, through a hook, and its thread parked there that takes Wine's
// calls into the process from then on (in_program.cpp). Before the first
// RemoteMemory or RunInProgram of a process whose thread is busy: under Wine
// those calls, with no thread of the program waiting, run inside a signal
// taken wherever its one thread is, and can stop it for good.
bool ParkInProgram(HANDLE process, HWND window);

// in_program.dll loaded into the program's process (both are 32-bit
// processes of one system, so LoadLibraryW and the DLL's exports sit where
// they sit here), then its export `name` run there with `argument` (an
// address in the program, or a number). Its answer, or nothing.
std::optional<DWORD> RunInProgram(HANDLE process, const char* name, void* argument,
                                  DWORD timeout_ms = 5000);

}  // namespace probe
