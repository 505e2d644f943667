// What the probe and in_program.dll share for a run as older Windows: the
// program's lookups of the functions that came after XP find nothing, and
// the DLL's log beside the program says what it hid.
#pragma once

#include <windows.h>

// The log, beside thermometer.exe: "hidden", then "told Windows 5.1 build
// 2600", then a line a lookup: "refused NAME", or "answered NAME" for a
// name the DLL does not know to be after XP.
inline constexpr wchar_t kLaterFunctionsLog[] = L"later_functions_log.txt";

// The export the probe runs in the program's process, before its own code.
inline constexpr char kHideLaterFunctions[] = "HideLaterFunctions";

// For a run as Windows 10 1607 runs the program, per-monitor v1: the
// probe runs AnswerAsPerMonitorV1 as it runs HideLaterFunctions. The
// program's lookups of its awareness then say v1, and its request for a
// scaled frame is logged, "scaled frame asked CLASS untitled|titled".
inline constexpr char kAnswerAsPerMonitorV1[] = "AnswerAsPerMonitorV1";
inline constexpr char kScaledFrameAsked[] = "scaled frame asked";
