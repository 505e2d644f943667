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
//                        and as each call returns, or only where named
//   regs [ebp]           every call returns with EBX, ESI and EDI changed and
//                        the direction flag set, as careless hand-written
//                        assembly does; with ebp, EBP changed too
//   x87 mmx              every call leaves MMX state behind (no EMMS)
//   x87 N                every call leaves N values on the x87 stack (1..8)
//   temp_width BITS      get_temp writes BITS bits of RAW into *reading: 16
//                        (the default), 32 or 64, as a library whose own
//                        header says int * or long long * does; 0 writes
//                        nothing at all
//
// The temp lines answer the get_temp calls in order and the last one repeats;
// with none, every call answers "temp 1 235 0". STATUS is 0..255; RAW may be
// written in hex (0x...) and is cut to the width written.
//
// Each call appends one line to kelvra_log.txt beside this DLL, written
// before any delay or fault so that the line is always there, after the
// line the DLL writes as it loads, which names the convention it was built
// for:
//
//   MS convention -> stdcall|cdecl
//   MS load_kelvra PORT -> STATUS|fault [KIND]|exit|hang
//   MS get_temp SELECTOR READING_PTR -> STATUS RAW|STATUS nothing|fault [KIND]|exit|hang
//   MS unload_kelvra -> STATUS|fault [KIND]|exit|hang
//   MS pump CALL MS -> begin
//   MS pump CALL MS -> end MESSAGES messages TICKS ticks QUITS quits
//
// A pump's end line counts what its loop dispatched (WM_TIMER among them) and
// the quit messages it took.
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
#include <vector>

#include "clock.h"
#include "files.h"
#include "paths.h"
#include "text.h"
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
using test_support::ParseNumber;
using test_support::ReadWholeFile;
using test_support::Words;

// A status, or one of these faults.
constexpr int kFault = -1;  // an access violation
constexpr int kPrivileged = -2;
constexpr int kStackOverflow = -3;
constexpr int kDivideByZero = -4;
constexpr int kEndsProcess = -5;  // not faults: what no guard can catch
constexpr int kNeverReturns = -6;

struct FpuHabit {
  bool atLoad = false;
  bool afterCalls = false;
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
  X87Habit x87;
  unsigned registers = 0;   // registerHabit
  unsigned tempWidth = 16;  // bits get_temp writes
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

int ParseFault(Words& words) {
  const std::string kind = words.Next();
  for (const auto& fault : kFaultKinds) {
    if (kind == fault.kind) return fault.status;
  }
  return kFault;
}

int ParseStatus(Words& words) {
  const std::string word = words.Next();
  if (word == "fault") return ParseFault(words);
  if (word == "exit") return kEndsProcess;
  if (word == "hang") return kNeverReturns;
  return static_cast<int>(ParseNumber(word, 10) & 0xFF);
}

DWORD* PumpNamed(Pumps& pumps, const std::string& verb) {
  if (verb == "load_pump") return &pumps.load;
  if (verb == "temp_pump") return &pumps.temp;
  if (verb == "unload_pump") return &pumps.unload;
  return nullptr;
}

FpuHabit ParseFpu(Words& words) {
  FpuHabit habit;
  const std::string control = words.Next();
  const std::string when = words.Next();
  habit.control = static_cast<unsigned>(ParseNumber(control) & 0xFFFF);
  habit.atLoad = when != "calls";
  habit.afterCalls = when != "load";
  return habit;
}

Script ParseScript(const std::string& text) {
  Script script;
  for (const std::string& line : test_support::Lines(text)) {
    Words words(line.substr(0, line.find('#')));
    const std::string verb = words.Next();
    if (verb.empty()) continue;
    if (verb == "load") {
      script.load = ParseStatus(words);
    } else if (verb == "unload") {
      script.unload = ParseStatus(words);
    } else if (verb == "temp") {
      TempAnswer answer;
      answer.status = ParseStatus(words);
      if (!words.Done()) answer.raw = ParseNumber(words.Next());
      answer.delay_ms = static_cast<DWORD>(ParseNumber(words.Next(), 10));
      script.temps.push_back(answer);
    } else if (DWORD* pump = PumpNamed(script.pumps, verb)) {
      *pump = static_cast<DWORD>(ParseNumber(words.Next(), 10));
    } else if (verb == "fpu") {
      script.fpu = ParseFpu(words);
    } else if (verb == "regs") {
      script.registers = kChangesRegisters | (words.Next() == "ebp" ? kChangesEbp : 0);
    } else if (verb == "x87") {
      const std::string what = words.Next();
      script.x87.mmx = what == "mmx";
      if (!script.x87.mmx) script.x87.values = ParseNumber(what, 10) % 9;
    } else if (verb == "temp_width") {
      script.tempWidth = static_cast<unsigned>(ParseNumber(words.Next(), 10));
    }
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

volatile bool endless = true;  // keeps the compiler from seeing the recursion never ends

__attribute__((noinline)) void Recurse(volatile char* caller) {
  volatile char frame[1024];
  frame[0] = caller[0];
  if (endless) Recurse(frame);
  caller[1] = frame[1];  // work after the call: no tail call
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
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  }
  ExitProcess(99);  // not reached
}

// What a library with a window of its own does inside a call: it runs the
// thread's messages for a while, and like a careless one it takes a WM_QUIT
// it finds and drops it.
void RunMessageLoop(const char* call, DWORD ms) {
  if (ms == 0) return;
  const std::string what = std::string("pump ") + call + " " + std::to_string(ms);
  Log(what, "begin");
  const double end = NowMs() + ms;
  unsigned messages = 0, ticks = 0, quits = 0;
  for (double left = ms; left > 0; left = end - NowMs()) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        ++quits;
        continue;
      }
      ++messages;
      if (message.message == WM_TIMER) ++ticks;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
  }
  Log(what, "end " + std::to_string(messages) + " messages " + std::to_string(ticks) + " ticks " +
                std::to_string(quits) + " quits");
}

// The low `bits` of raw, as a library declaring a wider integer writes it.
void WriteReading(void* reading, std::uint64_t raw, unsigned bits) {
  std::memcpy(reading, &raw, std::min(bits, 64u) / 8);
}

std::string WrittenText(std::uint64_t raw, unsigned bits) {
  if (bits == 0) return "nothing";
  return std::to_string(bits >= 64 ? raw : raw & ((std::uint64_t{1} << bits) - 1));
}

std::uint8_t Answer(int status) {
  const FpuHabit& fpu = TheScript().fpu;
  if (fpu.afterCalls) LeaveFpu(fpu.control);
  LeaveX87Stack(TheScript().x87.mmx, TheScript().x87.values);
  if (status < 0) Fault(status);
  return static_cast<std::uint8_t>(status);
}

}  // namespace

extern "C" {

unsigned registerHabit asm("fakeRegisterHabit") = 0;

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  // So that a row can tell which of the two builds the program loaded.
  Log("convention", FAKE_CONVENTION);
  registerHabit = TheScript().registers;
  if (TheScript().fpu.atLoad) LeaveFpu(TheScript().fpu.control);
  return TRUE;
}

// The work of each export, as the C compiler calls it; the exports below
// wrap it in what the script's register habit asks for.
__attribute__((used)) std::uint8_t LoadKelvra(std::int32_t port) asm("fakeLoadKelvra");
__attribute__((used)) std::uint8_t GetTemp(std::int32_t selector,
                                           std::uint16_t* reading) asm("fakeGetTemp");
__attribute__((used)) std::uint8_t UnloadKelvra() asm("fakeUnloadKelvra");

std::uint8_t LoadKelvra(std::int32_t port) {
  int status = TheScript().load;
  Log("load_kelvra " + std::to_string(port), AnswerText(status));
  RunMessageLoop("load_kelvra", TheScript().pumps.load);
  return Answer(status);
}

std::uint8_t GetTemp(std::int32_t selector, std::uint16_t* reading) {
  static std::size_t calls = 0;
  const auto& temps = TheScript().temps;
  const TempAnswer& answer = temps[calls < temps.size() ? calls : temps.size() - 1];
  ++calls;
  const unsigned width = TheScript().tempWidth;
  char pointer[32];
  std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(reading));
  std::string text = AnswerText(answer.status);
  if (answer.status >= 0) text.append(" ").append(WrittenText(answer.raw, width));
  Log("get_temp " + std::to_string(selector) + " " + pointer, text);
  if (answer.status >= 0 && reading != nullptr) WriteReading(reading, answer.raw, width);
  if (answer.delay_ms > 0) Sleep(answer.delay_ms);
  RunMessageLoop("get_temp", TheScript().pumps.temp);
  return Answer(answer.status);
}

std::uint8_t UnloadKelvra() {
  int status = TheScript().unload;
  Log("unload_kelvra", AnswerText(status));
  RunMessageLoop("unload_kelvra", TheScript().pumps.unload);
  return Answer(status);
}

// The exports: the work, then the registers as the script says, then the
// return of the convention this build has.
#if defined(FAKE_KELVRA_CDECL)
#define FAKE_RETURN(bytes) "ret\n"
#else
#define FAKE_RETURN(bytes) "ret $" #bytes "\n"
#endif
#define FAKE_LEAVE_REGISTERS         \
  "testl $1, fakeRegisterHabit\n"    \
  "jz 1f\n"                          \
  "movl $0x0BADB0B5, %ebx\n"         \
  "movl $0x0BAD5151, %esi\n"         \
  "movl $0x0BADD1D1, %edi\n"         \
  "std\n"                            \
  "1: testl $2, fakeRegisterHabit\n" \
  "jz 2f\n"                          \
  "movl $0x0BADEB9E, %ebp\n"         \
  "2:\n"

__attribute__((naked)) std::uint8_t FAKE_CALL load_kelvra(std::int32_t) {
  asm("pushl 4(%esp)\n"
      "call fakeLoadKelvra\n"
      "addl $4, %esp\n" FAKE_LEAVE_REGISTERS FAKE_RETURN(4));
}

__attribute__((naked)) std::uint8_t FAKE_CALL get_temp(std::int32_t, std::uint16_t*) {
  asm("pushl 8(%esp)\n"
      "pushl 8(%esp)\n"
      "call fakeGetTemp\n"
      "addl $8, %esp\n" FAKE_LEAVE_REGISTERS FAKE_RETURN(8));
}

__attribute__((naked)) std::uint8_t FAKE_CALL unload_kelvra(void) {
  asm("call fakeUnloadKelvra\n" FAKE_LEAVE_REGISTERS "ret\n");
}

}  // extern "C"
