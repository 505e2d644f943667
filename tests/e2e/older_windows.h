// A run as older Windows (probe.exe --old-windows): the program is started
// suspended and taken to its entry point, where in_program.dll hides the
// functions that came after XP from its lookups before any of its own code
// runs; afterwards the DLL's log shows that it did.
#pragma once

#include "checks.h"
#include "process.h"
#include "session.h"

namespace probe {

// For a program started suspended: runs it to its entry point, hides the
// later functions there, and lets it go on. False if it ended on the way
// (a program the loader refused); a failure to hide them ends the row.
bool HideLaterFunctions(test_support::Checks& report, test_support::ChildProcess& program);

// The same road for a run as Windows 10 1607 runs the program, per-monitor
// v1 (later_functions.h): its lookups of its awareness say v1.
bool AnswerAsPerMonitorV1(test_support::Checks& report, test_support::ChildProcess& program);

// The DLL's log: the program asked for its TForm1 window's frame to be
// scaled, at WM_NCCREATE.
void ExpectScaledFrameAsked(Session& s);

// The DLL's log: the lookups of the density functions were refused, none
// was answered, and the program was told the Windows this probe is told.
void ExpectLaterFunctionsHidden(Session& s);

}  // namespace probe
