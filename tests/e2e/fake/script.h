// The fake library's script: what each call answers and which habits the
// library acts out, read once from kelvra_script.txt beside the DLL.
//
// The script is kelvra_script.txt beside this DLL; one directive a line, and
// '#' starts a comment:
//
//   load STATUS          answer of load_kelvra (default 1)
//   load fault           load_kelvra writes through a null pointer
//   unload STATUS        answer of unload_kelvra (default 1)
//   unload fault         unload_kelvra writes through a null pointer
//   temp STATUS RAW MS   next answer of get_temp: status, the value written
//                        to *reading (written whatever the status, so that a
//                        caller showing a failed read is caught), then a
//                        delay of MS milliseconds before returning
//   temp fault           get_temp writes through a null pointer
//   load_pump MS         the call runs a message loop of its own for MS
//   temp_pump MS         milliseconds before it answers (every call of that
//   unload_pump MS       name), as a library with a hidden window does; the
//                        loop takes a WM_QUIT it finds and drops it
//   OP exit              OP (load, unload, temp) ends the process with exit
//                        code 1, as a runtime does on an error it does not
//                        handle (Ada's does)
//   OP hang              OP never returns
//   OP fault KIND        OP (load, unload, temp) raises a real fault instead:
//                        privileged  reads the printer port (in al, dx)
//                        stack       overflows the stack by recursion
//                        divzero     divides an integer by zero
//                        ssediv      unmasks MXCSR's division by zero and
//                                    divides by zero in SSE (divss)
//   fpu CW [load|calls]  leaves the x87 control word CW (0x007F: single
//                        precision) and a raised divide-by-zero flag, which
//                        is pending where CW unmasks it: while the DLL loads
//                        and in each call (before its message loop, if it
//                        runs one, and as it returns), or only where named
//   mxcsr VALUE [load|calls]  the same for the SSE control register MXCSR
//                        (0x1900: invalid, zero divide and overflow
//                        unmasked; 0x9FC0: flush-to-zero and
//                        denormals-are-zero set)
//   regs [ebp]           every call returns with EBX, ESI and EDI changed and
//                        the direction flag set, as careless hand-written
//                        assembly does; with ebp, EBP changed too
//   chain leave          every call that answers returns with an exception
//                        record of its own still linked (fs:[0] points into
//                        its finished frame), as hand-written code or a
//                        longjmp out of its own handler does
//   chain unlink         every call that answers returns with its caller's
//                        record taken off the chain
//   x87 mmx              every call leaves MMX state behind (no EMMS), and
//                        runs its message loop, if it has one, in that state
//   x87 N                every call leaves N values on the x87 stack (1..8),
//                        and runs its loop with them there
//   temp_width BITS      get_temp writes BITS bits of RAW into *reading: 16
//                        (the default), 32 or 64, as a library whose own
//                        header says int * or long long * does; 0 writes
//                        nothing at all
//   refuse_window CLASS  the program's windows of class CLASS cannot be made,
//                        as when the desktop heap or the handle quota is
//                        spent: a CBT hook on the thread that loads the DLL
//                        (the program's only one) refuses their creation
//   window_fault OP      OP (load or temp) makes a window of its own whose
//                        procedure writes through a null pointer as the
//                        system creates it (WM_CREATE), inside the call
//   temp_quit            every get_temp, as it ends, makes and destroys a
//                        helper window whose procedure posts WM_QUIT (a
//                        wizard's main-window code)
//   temp_data_code       every get_temp runs code it wrote to a read-write
//                        page before it answers (fake/data_code.h)
//   temp_load_helper     every get_temp loads kelvra_helper.dll by its bare
//                        name (fake/data_code.h)
//   take_paint           the first paint of a child window after the first
//                        get_temp never reaches the program: a hook on the
//                        thread's messages (WH_GETMESSAGE) validates the
//                        window and turns the WM_PAINT into WM_NULL, as a
//                        library's loop that hands it to DefWindowProc does
//
// The temp lines answer the get_temp calls in order and the last one repeats;
// with none, every call answers "temp 1 235 0". STATUS is 0..255; RAW may be
// written in hex (0x...) and is cut to the width written.
//
// A script is taken whole or not at all: a line with a directive the fake
// does not know, a word its directive does not take, or one missing, is
// logged as a script error with its number, and the DLL then refuses to load,
// so that no row runs on a script it did not mean.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fake {

// A status, or one of these faults.
constexpr int kFault = -1;  // an access violation
constexpr int kPrivileged = -2;
constexpr int kStackOverflow = -3;
constexpr int kDivideByZero = -4;
constexpr int kEndsProcess = -5;  // not faults: what no guard can catch
constexpr int kNeverReturns = -6;
constexpr int kSseDivideByZero = -7;

// A floating-point control register the library leaves as it likes: the
// x87 control word (fpu) or MXCSR.
struct FpuHabit {
  bool atLoad = false;
  bool afterCalls = false;  // in every call: before its loop and as it returns
  unsigned control = 0;
};

struct TempAnswer {
  int status = 1;  // below 0 for a fault
  std::uint64_t raw = 235;
  DWORD delay_ms = 0;
};

// What each call leaves on the x87 register stack.
struct X87Habit {
  bool mmx = false;     // MMX state, every register tagged full
  unsigned values = 0;  // this many values pushed and left there
};

// What a call does to the thread's exception chain as it returns.
enum class ChainHabit { None, Leave, Unlink };

struct Pumps {  // milliseconds of message loop inside each call
  DWORD load = 0;
  DWORD temp = 0;
  DWORD unload = 0;
};

// The register habits, as the exports' assembly reads them (registerHabit).
constexpr unsigned kChangesRegisters = 1;  // EBX, ESI, EDI changed and DF set
constexpr unsigned kChangesEbp = 2;

struct Script {
  int load = 1;
  int unload = 1;
  std::vector<TempAnswer> temps;
  Pumps pumps;
  FpuHabit fpu;
  FpuHabit mxcsr;
  X87Habit x87;
  unsigned registers = 0;  // registerHabit
  ChainHabit chain = ChainHabit::None;
  unsigned tempWidth = 16;  // bits get_temp writes
  bool x87Habit = false;    // an fpu or x87 line: the x87 is logged as each call returns
  bool widthHabit = false;  // a temp_width line: each write is logged
  // A refuse_window line: the program's windows of this class are not made.
  std::string refusedClass;
  bool takePaint = false;                                     // a take_paint line
  bool windowFaultInLoad = false, windowFaultInTemp = false;  // window_fault lines
  bool tempQuit = false;                                      // a temp_quit line
  bool tempDataCode = false;                                  // a temp_data_code line
  bool tempLoadHelper = false;                                // a temp_load_helper line
  std::vector<std::pair<unsigned, std::string>> errors;       // each line not taken whole, and why
};

Script ParseScript(const std::string& text);

// Read when first needed, which is DllMain for the fpu directive: kernel32's
// file calls are safe under the loader lock.
const Script& TheScript();

// An answer as the log writes it: the status, or the fault, exit or hang.
std::string AnswerText(int status);

}  // namespace fake
