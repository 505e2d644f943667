// A scripted stand-in for kelvralib.dll, so the end-to-end tests decide every
// answer the program gets and can see every call it makes.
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
//   x87 mmx              every call leaves MMX state behind (no EMMS)
//   x87 N                every call leaves N values on the x87 stack (1..8)
//   temp_width BITS      get_temp writes BITS bits of RAW into *reading: 16
//                        (the default), 32 or 64, as a library whose own
//                        header says int * or long long * does; 0 writes
//                        nothing at all
//   refuse_window CLASS  the program's windows of class CLASS cannot be made,
//                        as when the desktop heap or the handle quota is
//                        spent: a CBT hook on the thread that loads the DLL
//                        (the program's only one) refuses their creation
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
//   MS written get_temp READING_PTR -> BYTES bytes
//                  (temp_width: what went into *reading)
//
// MS is QueryPerformanceCounter in milliseconds, which is one clock for every
// process of a Wine session, so the probe can set it against its own times.
//
// The exports come from the product's own .def, so a name the program imports
// and the fake lacks fails the link, not a test run. Built twice: __stdcall,
// as the .def says, and with FAKE_KELVRA_CDECL the C convention (the caller
// removes the arguments), from the same .def without the @N.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "clock.h"
#include "files.h"
#include "paths.h"
#include "text.h"
#include "vcl/mxcsr.h"
#include "vcl/x87.h"
#include "x87_leftovers.h"

#if defined(FAKE_KELVRA_CDECL)
#define FAKE_CALL __cdecl
#define FAKE_CONVENTION "cdecl"
#else
#define FAKE_CALL __stdcall
#define FAKE_CONVENTION "stdcall"
#endif

namespace {

using test_support::Beside;
using test_support::LeaveX87Stack;
using test_support::ModulePathOf;
using test_support::NowMs;
using test_support::ParseWholeNumber;
using test_support::ReadWholeFile;
using test_support::Words;

// A status, or one of these faults.
constexpr int kFault = -1;  // an access violation
constexpr int kPrivileged = -2;
constexpr int kStackOverflow = -3;
constexpr int kDivideByZero = -4;
constexpr int kEndsProcess = -5;  // not faults: what no guard can catch
constexpr int kNeverReturns = -6;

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

struct Pumps {  // milliseconds of message loop inside each call
  DWORD load = 0;
  DWORD temp = 0;
  DWORD unload = 0;
};

struct Script {
  int load = 1;
  int unload = 1;
  std::vector<TempAnswer> temps;
  Pumps pumps;
  FpuHabit fpu;
  FpuHabit mxcsr;
  X87Habit x87;
  unsigned registers = 0;   // registerHabit
  unsigned tempWidth = 16;  // bits get_temp writes
  bool x87Habit = false;    // an fpu or x87 line: the x87 is logged as each call returns
  bool widthHabit = false;  // a temp_width line: each write is logged
  // A refuse_window line: the program's windows of this class are not made.
  std::string refusedClass;
  bool takePaint = false;                                // a take_paint line
  std::vector<std::pair<unsigned, std::string>> errors;  // each line not taken whole, and why
};

// The register habits, as the exports' assembly reads them (registerHabit).
constexpr unsigned kChangesRegisters = 1;  // EBX, ESI, EDI changed and DF set
constexpr unsigned kChangesEbp = 2;

std::wstring FileBesideThisDll(const wchar_t* name) {
  return Beside(ModulePathOf(reinterpret_cast<const void*>(&FileBesideThisDll)), name);
}

// The faults' names, as the script gives them and the log repeats them.
constexpr struct {
  int status;
  const char* kind;
} kFaultKinds[] = {
    {kPrivileged, "privileged"},
    {kStackOverflow, "stack"},
    {kDivideByZero, "divzero"},
};

// One line of the script, taken word by word: the first word that does not
// fit is the line's error, and a word left over is one.
class ScriptLine {
 public:
  explicit ScriptLine(const std::string& text) : words_(text) {}

  std::string Next() { return words_.Next(); }
  bool Done() const { return words_.Done(); }
  const std::string& error() const { return error_; }
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  // The next word as a number up to max (base 0: decimal, or hex as 0x...).
  std::uint64_t Number(const std::string& what, std::uint64_t max, int base = 10) {
    const std::string word = Next();
    const auto value = ParseWholeNumber(word, base);
    if (word.empty())
      Fail("missing " + what);
    else if (!value || *value > max)
      Fail(test_support::Quoted(word) + " is not " + what);
    return value.value_or(0);
  }

  // The line ends here; verb names the directive for the error.
  void End(const std::string& verb) {
    if (!Done()) Fail(test_support::Quoted(Next()) + " is more than " + verb + " takes");
  }

 private:
  Words words_;
  std::string error_;
};

// STATUS, fault [KIND], exit or hang.
int ParseOutcome(ScriptLine& line, const std::string& verb) {
  const std::string word = line.Next();
  if (word == "fault") {
    if (line.Done()) return kFault;
    const std::string kind = line.Next();
    for (const auto& fault : kFaultKinds) {
      if (kind == fault.kind) return fault.status;
    }
    line.Fail(test_support::Quoted(kind) + " is no fault kind (privileged, stack, divzero)");
    return kFault;
  }
  if (word == "exit") return kEndsProcess;
  if (word == "hang") return kNeverReturns;
  if (word.empty()) {
    line.Fail(verb + " needs a status, fault, exit or hang");
    return 0;
  }
  ScriptLine status(word);
  const int value = static_cast<int>(status.Number("a status 0..255, fault, exit or hang", 255));
  line.Fail(status.error());
  return value;
}

DWORD* PumpNamed(Pumps& pumps, const std::string& verb) {
  if (verb == "load_pump") return &pumps.load;
  if (verb == "temp_pump") return &pumps.temp;
  if (verb == "unload_pump") return &pumps.unload;
  return nullptr;
}

constexpr std::uint64_t kLongestMs = 600000;

FpuHabit ParseFpu(ScriptLine& line) {
  FpuHabit habit;
  habit.control = static_cast<unsigned>(line.Number("a control word 0..0xFFFF", 0xFFFF, 0));
  const std::string when = line.Done() ? "" : line.Next();
  if (!when.empty() && when != "load" && when != "calls")
    line.Fail(test_support::Quoted(when) + " is not load or calls");
  habit.atLoad = when != "calls";
  habit.afterCalls = when != "load";
  return habit;
}

// What one line asks for, into script; the line's error if it is not taken whole.
std::string ParseScriptLine(const std::string& text, Script& script) {
  ScriptLine line(text);
  const std::string verb = line.Next();
  if (verb == "load") {
    script.load = ParseOutcome(line, verb);
  } else if (verb == "unload") {
    script.unload = ParseOutcome(line, verb);
  } else if (verb == "temp") {
    TempAnswer answer;
    answer.status = ParseOutcome(line, verb);
    if (answer.status >= 0) {
      answer.raw = line.Number("a raw reading", UINT64_MAX, 0);
      answer.delay_ms = static_cast<DWORD>(line.Number("a delay in ms", kLongestMs));
    }
    script.temps.push_back(answer);
  } else if (DWORD* pump = PumpNamed(script.pumps, verb)) {
    *pump = static_cast<DWORD>(line.Number("a time in ms", kLongestMs));
  } else if (verb == "fpu") {
    script.fpu = ParseFpu(line);
    script.x87Habit = true;
  } else if (verb == "mxcsr") {
    script.mxcsr = ParseFpu(line);
  } else if (verb == "regs") {
    script.registers = kChangesRegisters;
    if (!line.Done()) {
      const std::string what = line.Next();
      if (what == "ebp")
        script.registers |= kChangesEbp;
      else
        line.Fail(test_support::Quoted(what) + " is not ebp");
    }
  } else if (verb == "x87") {
    if (line.Done()) {
      line.Fail("x87 needs mmx or a count 1..8");
    } else if (const std::string what = line.Next(); what == "mmx") {
      script.x87.mmx = true;
    } else {
      ScriptLine count(what);
      script.x87.values = static_cast<unsigned>(count.Number("mmx or a count 1..8", 8));
      if (count.error().empty() && script.x87.values == 0) count.Fail("x87 0 leaves nothing");
      line.Fail(count.error());
    }
    script.x87Habit = true;
  } else if (verb == "temp_width") {
    script.tempWidth = static_cast<unsigned>(line.Number("a width 0, 16, 32 or 64", 64));
    if (line.error().empty() && script.tempWidth % 16 != 0 && script.tempWidth != 0)
      line.Fail(std::to_string(script.tempWidth) + " is not a width 0, 16, 32 or 64");
    script.widthHabit = true;
  } else if (verb == "take_paint") {
    script.takePaint = true;
  } else if (verb == "refuse_window") {
    script.refusedClass = line.Next();
    if (script.refusedClass.empty()) line.Fail("refuse_window needs a window class");
  } else {
    line.Fail("unknown directive \"" + verb + "\"");
  }
  line.End(verb);
  return line.error();
}

Script ParseScript(const std::string& text) {
  Script script;
  unsigned number = 0;
  for (const std::string& line : test_support::Lines(text)) {
    ++number;
    const std::string content = line.substr(0, line.find('#'));
    if (Words(content).Done()) continue;
    const std::string error = ParseScriptLine(content, script);
    if (!error.empty()) script.errors.emplace_back(number, error);
  }
  if (script.temps.empty()) script.temps.push_back(TempAnswer{});
  return script;
}

// Read when first needed, which is DllMain for the fpu directive: kernel32's
// file calls are safe under the loader lock.
const Script& TheScript() {
  static const Script script = ParseScript(ReadWholeFile(FileBesideThisDll(L"kelvra_script.txt")));
  return script;
}

// One line a call, appended and on disk at once: the probe reads the log while
// the program runs, and a fault may end the call.
void Log(const std::string& call, const std::string& answer) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", NowMs());
  std::string line = stamp + call + " -> " + answer + "\n";
  HANDLE file = CreateFileW(FileBesideThisDll(L"kelvra_log.txt").c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

std::string AnswerText(int status) {
  if (status >= 0) return std::to_string(status);
  if (status == kEndsProcess) return "exit";
  if (status == kNeverReturns) return "hang";
  for (const auto& fault : kFaultKinds) {
    if (status == fault.status) return std::string("fault ") + fault.kind;
  }
  return "fault";
}

// Leaves the x87 as a careless runtime would: a division by zero flagged
// (masked while it runs), then the control word of the script.
void LeaveFpu(unsigned control) {
  const std::uint16_t word = static_cast<std::uint16_t>(control);
  asm volatile("fldz\n\tfld1\n\tfdiv %%st(1), %%st\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfldcw %0"
               :
               : "m"(word));
}

unsigned X87Flags() {  // the exception flags; FNSTSW neither waits nor traps
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status & 0x3F;
}

volatile bool endless = true;  // keeps the compiler from seeing the recursion never ends

__attribute__((noinline)) void Recurse(volatile char* caller) {
  volatile char frame[1024];
  frame[0] = caller[0];
  if (endless) Recurse(frame);
  caller[1] = frame[1];  // work after the call: no tail call
}

// Its first instruction writes through a null pointer: the address the
// fault happens at is the function's own, which the log gives.
__attribute__((naked, noinline)) void WriteToNull() {
  asm("movl $1, 0\n");
}

// Real faults, so that only the program's own guard can save it.
[[noreturn]] void Fault(int kind) {
  if (kind == kPrivileged) {
    asm volatile("movw $0x379, %%dx\n\tinb %%dx, %%al" : : : "eax", "edx");
  } else if (kind == kStackOverflow) {
    volatile char top[2] = {};
    Recurse(top);
  } else if (kind == kEndsProcess) {
    ExitProcess(1);
  } else if (kind == kNeverReturns) {
    for (;;) Sleep(INFINITE);
  } else if (kind == kDivideByZero) {
    asm volatile("xorl %%ecx, %%ecx\n\tdivl %%ecx" : : : "eax", "ecx", "edx");
  } else {
    char at[16];
    std::snprintf(at, sizeof at, "%08X",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&WriteToNull)));
    Log(std::string("access_violation ") + at, "write 00000000");
    WriteToNull();
  }
  ExitProcess(99);  // not reached
}

// The x87 as FNSAVE stores it: the environment, then ST(0)..ST(7).
struct X87Image {
  std::uint8_t bytes[108];
  unsigned Word(std::size_t at) const { return bytes[at] | bytes[at + 1] << 8; }
};

// Writes a log line while the x87 is put aside: the line's time is worked
// out in floating point, which a full stack or a pending exception would
// spoil; the call returns with the x87 exactly as the habit left it.
void LogBesideX87(const std::string& call, const std::string& answer) {
  X87Image image;
  asm volatile("fnsave %0" : "=m"(image));
  Log(call, answer);
  asm volatile("frstor %0" : : "m"(image));
}

// The floating-point state a loop runs in, as its handlers must leave it.
struct LoopState {
  unsigned control = vcl::X87Control(), flags = X87Flags(), mxcsr = vcl::Mxcsr();
  bool operator==(const LoopState&) const = default;
};

// What a library with a window of its own does inside a call: it runs the
// thread's messages for a while, and like a careless one it takes a WM_QUIT it
// finds and drops it. Its habit is acted out first, as a library that sets
// its state as it starts its work; from then on it computes nothing in
// floating point (an unmasked exception may be pending), and it checks that
// the handlers it ran left that state as it was.
void RunMessageLoop(const char* call, DWORD ms) {
  if (ms == 0) return;
  if (TheScript().fpu.afterCalls) LeaveFpu(TheScript().fpu.control);
  if (TheScript().mxcsr.afterCalls) vcl::SetMxcsr(TheScript().mxcsr.control);
  const LoopState state;
  const std::string what = std::string("pump ") + call + " " + std::to_string(ms);
  char begin[96];
  std::snprintf(begin, sizeof begin, "begin cw 0x%04X status 0x%02X mxcsr 0x%04X", state.control,
                state.flags, state.mxcsr);
  LogBesideX87(what, begin);
  const DWORD start = GetTickCount();
  unsigned messages = 0, ticks = 0, quits = 0, kept = 0, lost = 0;
  const auto check = [&] { ++(LoopState{} == state ? kept : lost); };
  for (DWORD gone = 0; gone < ms; gone = GetTickCount() - start) {
    MSG message;
    for (;;) {
      const BOOL got = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
      check();
      if (!got) break;
      if (message.message == WM_QUIT) {
        ++quits;
        continue;
      }
      ++messages;
      if (message.message == WM_TIMER) ++ticks;
      TranslateMessage(&message);
      DispatchMessageW(&message);
      check();
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - gone, QS_ALLINPUT);
  }
  LogBesideX87(what, "end " + std::to_string(messages) + " messages " + std::to_string(ticks) +
                         " ticks " + std::to_string(quits) + " quits " + std::to_string(kept) +
                         " kept " + std::to_string(lost) + " lost");
}

// The low `bits` of raw, as a library declaring a wider integer writes it;
// the bytes written.
std::size_t WriteReading(void* reading, std::uint64_t raw, unsigned bits) {
  const std::size_t bytes = std::min(bits, 64u) / 8;
  std::memcpy(reading, &raw, bytes);
  return bytes;
}

std::string WrittenText(std::uint64_t raw, unsigned bits) {
  if (bits == 0) return "nothing";
  return std::to_string(bits >= 64 ? raw : raw & ((std::uint64_t{1} << bits) - 1));
}

// What the fpu and x87 habits left, read back from the x87 itself.
void LogX87(const char* call) {
  X87Image image;
  asm volatile("fnsave %0" : "=m"(image));
  const unsigned control = image.Word(0), status = image.Word(4), tags = image.Word(8);
  unsigned used = 0;
  for (unsigned i = 0; i < 8; ++i) used += ((tags >> (2 * i)) & 3) != 3;
  // MMX writes set the exponent of the register under mm0 (physical 0) to all ones.
  const unsigned top = (status >> 11) & 7;
  const bool mmx =
      (tags & 3) != 3 && (image.Word(28 + 10 * ((8 - top) % 8) + 8) & 0x7FFF) == 0x7FFF;
  char text[80];
  std::snprintf(text, sizeof text, "cw 0x%04X zero_divide %u used %u mmx %u", control,
                (status >> 2) & 1, used, mmx ? 1u : 0u);
  Log(std::string("x87 ") + call, text);
  asm volatile("frstor %0" : : "m"(image));
}

// MXCSR as the habit leaves it, read back, beside what the call found.
void LeaveAndLogMxcsr(const char* call, unsigned found) {
  vcl::SetMxcsr(TheScript().mxcsr.control);
  char text[48];
  std::snprintf(text, sizeof text, "found 0x%04X left 0x%04X", found, vcl::Mxcsr());
  LogBesideX87(std::string("mxcsr ") + call, text);
}

// found: MXCSR as the call was made, the program's.
std::uint8_t Answer(const char* call, int status, unsigned found) {
  const FpuHabit& fpu = TheScript().fpu;
  if (TheScript().mxcsr.afterCalls) LeaveAndLogMxcsr(call, found);
  if (fpu.afterCalls) LeaveFpu(fpu.control);
  LeaveX87Stack(TheScript().x87.mmx, TheScript().x87.values);
  if (TheScript().x87Habit) LogX87(call);
  if (status < 0) Fault(status);
  return static_cast<std::uint8_t>(status);
}

// The registers an export returns with, as its assembly pushed them
// (PUSHFD after PUSHAD).
struct LeftRegisters {
  std::uint32_t eflags, edi, esi, ebp, esp, ebx, edx, ecx, eax;
};

constexpr const char* kExports[] = {"load_kelvra", "get_temp", "unload_kelvra"};

HHOOK refusingHook = nullptr;
HHOOK paintHook = nullptr;
bool paintToTake = false;  // take_paint, from the first get_temp on

// The system's answer to a window it cannot make: a CBT hook that returns
// nonzero for HCBT_CREATEWND makes CreateWindowExW fail and return null.
LRESULT CALLBACK RefuseCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    char name[64] = {};
    GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
    if (TheScript().refusedClass == name) {
      Log("refused " + TheScript().refusedClass, "window");
      return 1;
    }
  }
  return CallNextHookEx(refusingHook, code, wParam, lParam);
}

// The program's WM_PAINT as the loop takes it off the queue: the window's
// update region emptied without its paint, as DefWindowProc's BeginPaint
// and EndPaint would leave it, and nothing dispatched.
LRESULT CALLBACK TakePaint(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && paintToTake && message->message == WM_PAINT &&
      GetParent(message->hwnd) != nullptr) {
    paintToTake = false;
    ValidateRect(message->hwnd, nullptr);
    message->message = WM_NULL;
    char name[64] = {};
    GetClassNameA(message->hwnd, name, sizeof name);
    Log(std::string("took_paint ") + name, "validated");
  }
  return CallNextHookEx(paintHook, code, wParam, lParam);
}

}  // namespace

extern "C" {

unsigned registerHabit asm("fakeRegisterHabit") = 0;

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  // So that a row can tell which of the two builds the program loaded.
  Log("convention", FAKE_CONVENTION);
  const Script& script = TheScript();
  for (const auto& [line, what] : script.errors)
    Log("script line " + std::to_string(line), "error " + what);
  // A script not understood whole would run a row on what it did not mean.
  if (!script.errors.empty()) return FALSE;
  registerHabit = script.registers;
  if (!script.refusedClass.empty()) {
    // A thread of this process and a procedure in it: no module to name.
    refusingHook = SetWindowsHookExW(WH_CBT, RefuseCreation, nullptr, GetCurrentThreadId());
    Log("refuse_window " + script.refusedClass, refusingHook ? "hooked" : "not hooked");
  }
  if (script.takePaint) {
    paintHook = SetWindowsHookExW(WH_GETMESSAGE, TakePaint, nullptr, GetCurrentThreadId());
    Log("take_paint", paintHook ? "hooked" : "not hooked");
  }
  if (script.fpu.atLoad) {
    LeaveFpu(script.fpu.control);
    LogX87("dll_main");
  }
  if (script.mxcsr.atLoad) LeaveAndLogMxcsr("dll_main", vcl::Mxcsr());
  return TRUE;
}

// Called by an export's assembly once it has changed the registers, with
// the direction flag cleared for the call and set again after it.
__attribute__((used)) void LogRegisters(unsigned call,
                                        const LeftRegisters* left) asm("fakeLogRegisters");

void LogRegisters(unsigned call, const LeftRegisters* left) {
  char text[96];
  std::snprintf(text, sizeof text, "ebx 0x%08lX esi 0x%08lX edi 0x%08lX ebp 0x%08lX df %u",
                static_cast<unsigned long>(left->ebx), static_cast<unsigned long>(left->esi),
                static_cast<unsigned long>(left->edi), static_cast<unsigned long>(left->ebp),
                static_cast<unsigned>((left->eflags >> 10) & 1));
  LogBesideX87(std::string("regs ") + kExports[call], text);
}

// The work of each export, as the C compiler calls it; the exports below
// wrap it in what the script's register habit asks for.
__attribute__((used)) std::uint8_t LoadKelvra(std::int32_t port) asm("fakeLoadKelvra");
__attribute__((used)) std::uint8_t GetTemp(std::int32_t selector,
                                           std::uint16_t* reading) asm("fakeGetTemp");
__attribute__((used)) std::uint8_t UnloadKelvra() asm("fakeUnloadKelvra");

std::uint8_t LoadKelvra(std::int32_t port) {
  const unsigned found = vcl::Mxcsr();
  int status = TheScript().load;
  Log("load_kelvra " + std::to_string(port), AnswerText(status));
  RunMessageLoop("load_kelvra", TheScript().pumps.load);
  return Answer("load_kelvra", status, found);
}

std::uint8_t GetTemp(std::int32_t selector, std::uint16_t* reading) {
  const unsigned found = vcl::Mxcsr();
  static std::size_t calls = 0;
  const auto& temps = TheScript().temps;
  const TempAnswer& answer = temps[calls < temps.size() ? calls : temps.size() - 1];
  ++calls;
  if (calls == 1 && TheScript().takePaint) paintToTake = true;
  const unsigned width = TheScript().tempWidth;
  char pointer[32];
  std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(reading));
  std::string text = AnswerText(answer.status);
  if (answer.status >= 0) text.append(" ").append(WrittenText(answer.raw, width));
  Log("get_temp " + std::to_string(selector) + " " + pointer, text);
  if (answer.status >= 0 && reading != nullptr) {
    const std::size_t bytes = WriteReading(reading, answer.raw, width);
    if (TheScript().widthHabit)
      Log(std::string("written get_temp ") + pointer, std::to_string(bytes) + " bytes");
  }
  if (answer.delay_ms > 0) Sleep(answer.delay_ms);
  RunMessageLoop("get_temp", TheScript().pumps.temp);
  return Answer("get_temp", answer.status, found);
}

std::uint8_t UnloadKelvra() {
  const unsigned found = vcl::Mxcsr();
  int status = TheScript().unload;
  Log("unload_kelvra", AnswerText(status));
  RunMessageLoop("unload_kelvra", TheScript().pumps.unload);
  return Answer("unload_kelvra", status, found);
}

// The exports: the work, then the registers as the script says, then the
// return of the convention this build has.
#if defined(FAKE_KELVRA_CDECL)
#define FAKE_RETURN(bytes) "ret\n"
#else
#define FAKE_RETURN(bytes) "ret $" #bytes "\n"
#endif
// With a habit, the registers as left are logged: PUSHAD and PUSHFD keep
// them for the call to the logger and put them back after it.
#define FAKE_LEAVE_REGISTERS(call)   \
  "testl $3, fakeRegisterHabit\n"    \
  "jz 3f\n"                          \
  "testl $1, fakeRegisterHabit\n"    \
  "jz 1f\n"                          \
  "movl $0x0BADB0B5, %ebx\n"         \
  "movl $0x0BAD5151, %esi\n"         \
  "movl $0x0BADD1D1, %edi\n"         \
  "std\n"                            \
  "1: testl $2, fakeRegisterHabit\n" \
  "jz 2f\n"                          \
  "movl $0x0BADEB9E, %ebp\n"         \
  "2: pushal\n"                      \
  "pushfl\n"                         \
  "movl %esp, %eax\n"                \
  "cld\n"                            \
  "pushl %eax\n"                     \
  "pushl $" #call                    \
  "\n"                               \
  "call fakeLogRegisters\n"          \
  "addl $8, %esp\n"                  \
  "popfl\n"                          \
  "popal\n"                          \
  "3:\n"

__attribute__((naked)) std::uint8_t FAKE_CALL load_kelvra(std::int32_t) {
  asm("pushl 4(%esp)\n"
      "call fakeLoadKelvra\n"
      "addl $4, %esp\n" FAKE_LEAVE_REGISTERS(0) FAKE_RETURN(4));
}

__attribute__((naked)) std::uint8_t FAKE_CALL get_temp(std::int32_t, std::uint16_t*) {
  asm("pushl 8(%esp)\n"
      "pushl 8(%esp)\n"
      "call fakeGetTemp\n"
      "addl $8, %esp\n" FAKE_LEAVE_REGISTERS(1) FAKE_RETURN(8));
}

__attribute__((naked)) std::uint8_t FAKE_CALL unload_kelvra(void) {
  asm("call fakeUnloadKelvra\n" FAKE_LEAVE_REGISTERS(2) "ret\n");
}

}  // extern "C"
