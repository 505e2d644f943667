// The checking process: loads the library and makes the program's calls in
// the program's order through the program's own guard, writing each event
// on stdout (call_result.h) as it happens.
#pragma once

#include <string>

namespace kit {

// Exit code 0 when the sequence ran to its end, 2 when the library could not
// be loaded or lacks an export.
int RunLibrary(const std::wstring& dll);

// The same calls with kelvralib.dll bound at load time, as the program has
// it (check-library-bound.exe imports it): "bound" in place of "loaded".
int RunBoundLibrary();

}  // namespace kit
