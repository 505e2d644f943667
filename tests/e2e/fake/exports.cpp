// A scripted stand-in for kelvralib.dll, so the end-to-end tests decide every
// answer the program gets and can see every call it makes: the three exports
// and DllMain. What a script can ask for is in script.h; what the log says, in
// log.h.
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

#include "chain.h"
#include "data_code.h"
#include "faults.h"
#include "fpu_habits.h"
#include "hooks.h"
#include "log.h"
#include "own_window.h"
#include "pump.h"
#include "script.h"
#include "stray_quit.h"
#include "vcl/mxcsr.h"
#include "x87_leftovers.h"

#if defined(FAKE_KELVRA_CDECL)
#define FAKE_CALL __cdecl
#define FAKE_CONVENTION "cdecl"
#else
#define FAKE_CALL __stdcall
#define FAKE_CONVENTION "stdcall"
#endif

using fake::ActOutChainHabit;
using fake::AnswerText;
using fake::Fault;
using fake::FpuHabit;
using fake::InstallHooks;
using fake::LeaveAndLogMxcsr;
using fake::LeaveFpu;
using fake::Log;
using fake::LogBesideX87;
using fake::LogX87;
using fake::RunMessageLoop;
using fake::Script;
using fake::StartTakingPaint;
using fake::TempAnswer;
using fake::TheScript;
using test_support::LeaveX87Stack;

namespace {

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

// found: MXCSR as the call was made, the program's.
std::uint8_t Answer(const char* call, int status, unsigned found) {
  const FpuHabit& fpu = TheScript().fpu;
  if (TheScript().mxcsr.afterCalls) LeaveAndLogMxcsr(call, found);
  if (fpu.afterCalls) LeaveFpu(fpu.control);
  LeaveX87Stack(TheScript().x87.mmx, TheScript().x87.values);
  if (TheScript().x87Habit) LogX87(call);
  if (status < 0) Fault(status);
  ActOutChainHabit(call);  // last: nothing may run on a chain left so
  return static_cast<std::uint8_t>(status);
}

// The registers an export returns with, as its assembly pushed them
// (PUSHFD after PUSHAD).
struct LeftRegisters {
  std::uint32_t eflags, edi, esi, ebp, esp, ebx, edx, ecx, eax;
};

constexpr const char* kExports[] = {"load_kelvra", "get_temp", "unload_kelvra"};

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
  InstallHooks();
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
  if (TheScript().windowFaultInLoad) fake::MakeFaultingWindow("load_kelvra");
  RunMessageLoop("load_kelvra", TheScript().pumps.load);
  return Answer("load_kelvra", status, found);
}

std::uint8_t GetTemp(std::int32_t selector, std::uint16_t* reading) {
  const unsigned found = vcl::Mxcsr();
  static std::size_t calls = 0;
  const auto& temps = TheScript().temps;
  const TempAnswer& answer = temps[calls < temps.size() ? calls : temps.size() - 1];
  ++calls;
  if (calls == 1 && TheScript().takePaint) StartTakingPaint();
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
  if (TheScript().windowFaultInTemp) fake::MakeFaultingWindow("get_temp");
  if (TheScript().tempDataCode) fake::RunCodeFromDataPage("get_temp");
  if (TheScript().tempLoadHelper) fake::LoadHelperByName("get_temp");
  RunMessageLoop("get_temp", TheScript().pumps.temp);
  if (TheScript().tempQuit) fake::PostQuitThroughHelperWindow("get_temp");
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
