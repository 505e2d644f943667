// The program a row started, as the probe records it in the row's folder and
// the kit's runner ends it when the row, or a run cut short, left it running:
// by its id and its start time together, since Windows reuses ids.
#pragma once

#include <windows.h>

#include <string>

namespace test_support {

// Writes the record of `process` (id `pid`) into `file`; false if it could not.
bool RecordProgram(const std::wstring& file, HANDLE process, DWORD pid);

// Ends the process `file` records, if it still runs and is the one recorded
// (same id, same start time); true if it ended one.
bool EndRecordedProgram(const std::wstring& file);

}  // namespace test_support
