// The fake library's log, kelvra_log.txt beside the DLL, which the rows read.
//
// Each call appends one line to kelvra_log.txt beside this DLL, written
// before any delay or fault so that the line is always there, after the
// line the DLL writes as it loads, which names the convention it was built
// for:
//
//   MS convention -> stdcall|cdecl
//   MS script line N -> error WHAT
//   MS load_kelvra PORT -> STATUS|fault [KIND]|exit|hang
//   MS get_temp SELECTOR READING_PTR -> STATUS RAW|STATUS nothing|fault [KIND]|exit|hang
//   MS unload_kelvra -> STATUS|fault [KIND]|exit|hang
//   MS access_violation ADDRESS -> write 00000000
//                                 (before the write through a null pointer of
//                                 a plain "fault": the instruction's address)
//   MS refuse_window CLASS -> hooked|not hooked   (as the DLL loads)
//   MS take_paint -> hooked|not hooked             (as the DLL loads)
//   MS refused CLASS -> window                       (each creation refused)
//   MS took_paint CLASS -> validated                 (the paint take_paint took)
//   MS pump CALL MS -> begin cw CW status FLAGS mxcsr MXCSR
//   MS pump CALL MS -> end MESSAGES messages TICKS ticks QUITS quits CHECKS kept LOST lost
//
// A pump's begin line gives the floating-point state its loop runs in (its
// habit acted out first): the x87 control word, the x87 exception flags and
// MXCSR. Its end line counts what its loop dispatched (WM_TIMER among them),
// the quit messages it took, and how often it found that state as it was
// after it had handed the thread to the messages' handlers (each
// PeekMessageW, which delivers sent messages, and each DispatchMessageW), or
// lost. The habits a script asks for are logged as they
// are acted out, each read back from what the call leaves, so that a habit
// that did not happen shows:
//
//   MS x87 CALL -> cw CW zero_divide 0|1 used N mmx 0|1
//                  (fpu, x87: the control word, the divide-by-zero flag, the
//                  registers in use and whether MMX state is left; CALL is
//                  dll_main for the fpu's state at load)
//   MS mxcsr CALL -> found MXCSR left MXCSR
//                  (mxcsr: what the call was made with, the program's, and
//                  what it leaves; dll_main: as the DLL loads)
//   MS regs CALL -> ebx X esi X edi X ebp X df 0|1
//                  (regs: the registers the export returns with)
//   MS chain CALL -> record left|unlinked stale 0|1
//                  (chain: what the call does to the exception chain as it
//                  returns, its own record left or its caller's unlinked, and
//                  whether the record a call left before was still linked)
//   MS window_fault CALL -> WM_CREATE
//   MS window_fault CALL -> swallowed window made|not made
//                  (window_fault: the library's own window procedure is
//                  about to fault; the system swallowed that fault, and
//                  CreateWindowExW returned)
//   MS written get_temp READING_PTR -> BYTES bytes
//                  (temp_width: what went into *reading)
//
// MS is QueryPerformanceCounter in milliseconds, which is one clock for every
// process of a Wine session, so the probe can set it against its own times.
//
#pragma once

#include <string>

namespace fake {

// A file beside this DLL: the script and the log live with the fake.
std::wstring FileBesideThisDll(const wchar_t* name);

// One line a call, appended and on disk at once: the probe reads the log while
// the program runs, and a fault may end the call.
void Log(const std::string& call, const std::string& answer);

// Writes a log line while the x87 is put aside: the line's time is worked
// out in floating point, which a full stack or a pending exception would
// spoil; the call returns with the x87 exactly as the habit left it.
void LogBesideX87(const std::string& call, const std::string& answer);

}  // namespace fake
