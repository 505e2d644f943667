// A fault inside a foreign DLL is an SEH exception, which a C++ catch never
// sees with DWARF unwinding. So we push an x86 exception registration frame
// of our own around the call; its handler unwinds the frames above it,
// records the fault, and jumps back here, where it becomes a C++ exception.
//
// The call itself is made by a few lines of assembly that take the stack
// pointer and the registers a callee must keep back from the guard's frame
// afterwards, so that a library that leaves its arguments on the stack
// (__cdecl) is as welcome as one that removes them (__stdcall), and one that
// returns with EBX, ESI, EDI or EBP changed as one that keeps them.
#include <windows.h>

#include <cstddef>
#include <cstring>

#include "guard/fault.h"
#include "guard/guard.h"
#include "guard/put_back.h"
#include "guard/x87.h"
#include "vcl/file_name.h"
#include "vcl/mxcsr.h"
#include "vcl/win32/handles.h"
#include "vcl/win32/sse.h"

namespace guard {
namespace {

// Looked up once, as the program starts: without SSE there is no MXCSR, and
// touching it would fault.
const bool hasSse = vcl::win32::SystemRunsSse();

// A fault in a window procedure that the system called back during a call
// (WM_CREATE, sent from inside the library's CreateWindowExW) crosses a
// kernel callback. 32-bit Windows passes it on to the guard's handler; 64-bit
// Windows swallows it by default, and the call goes on as if the procedure
// had returned. From Windows 7 SP1 (Vista and 7 with KB976038) the program
// can ask that it be passed on, as it is on 32-bit Windows: asked once, as the
// program starts, where kernel32 has the two functions.
bool PassCallbackFaultsOn() {
  constexpr DWORD kCallbackFilterEnabled = 0x1;  // PROCESS_CALLBACK_FILTER_ENABLED
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const auto get =
      vcl::win32::Function<BOOL(WINAPI*)(DWORD*)>(kernel32, "GetProcessUserModeExceptionPolicy");
  const auto set =
      vcl::win32::Function<BOOL(WINAPI*)(DWORD)>(kernel32, "SetProcessUserModeExceptionPolicy");
  DWORD flags = 0;
  return get && set && get(&flags) && set(flags & ~kCallbackFilterEnabled);
}
[[maybe_unused]] const bool callbackFaultsPassedOn = PassCallbackFaultsOn();

// What the library must leave as it found it is kept in the guard's frame
// (GuardRegisters); what it returned with, and its flags, for a GuardRecord.
struct ReturnedRegisters {
  GuardRegisters registers;
  std::uint32_t flags;
};

// std::uintptr_t CallKeepingState(frame, function, words, count), cdecl:
// notes EBX, ESI, EDI, EBP and ESP in the guard's frame, pushes the words
// last first and calls, with those four registers as they were noted. Then it trusts no register
// the library returns with, nor the exception chain (fs:[0]), which a library may leave pointing at
// a record of its own or past ours. It finds the guard's frame again from the stack: the words are
// pushed below a 64-byte boundary that holds the frame's address, and whether the library removed
// them (__stdcall) or not (__cdecl), ESP comes back within 48 bytes below that boundary or 15 above
// it, so rounding it gives the boundary back. From the frame it takes back ESP, EBX, ESI, EDI and
// EBP. (They are kept in the frame, not pushed: the two conventions leave ESP in two different
// places.) DF is cleared. What the library returned them as, and its flags, are noted in the frame
// first for a GuardRecord, when there is one; ESP as if the words had been pushed where the call
// began.
asm(R"(
    .text
    .p2align 4
guardCallKeepingState:
    movl 4(%esp), %ecx
    movl %ebx, 8(%ecx)
    movl %esi, 12(%ecx)
    movl %edi, 16(%ecx)
    movl %ebp, 20(%ecx)
    movl %esp, 24(%ecx)
    movl 8(%esp), %eax
    movl 12(%esp), %edx
    leal -16(%esp), %esp
    andl $-64, %esp
    movl %ecx, (%esp)
    movl 24(%ecx), %ecx
    movl 16(%ecx), %ecx
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%edx,%ecx,4)
    jmp 1b
2:  call *%eax
    leal 48(%esp), %ecx
    andl $-64, %ecx
    movl %esp, %edx
    subl %ecx, %edx
    movl (%ecx), %ecx
    cmpl $0, 52(%ecx)
    je 3f
    movl %ebx, 28(%ecx)
    movl %esi, 32(%ecx)
    movl %edi, 36(%ecx)
    movl %ebp, 40(%ecx)
    addl 24(%ecx), %edx
    movl %edx, 44(%ecx)
    pushfl
    popl 48(%ecx)
3:  cld
    movl 24(%ecx), %esp
    movl 8(%ecx), %ebx
    movl 12(%ecx), %esi
    movl 16(%ecx), %edi
    movl 20(%ecx), %ebp
    ret
)");
struct GuardFrame;
extern "C" std::uintptr_t __cdecl CallKeepingState(GuardFrame* frame, const void* function,
                                                   const std::uintptr_t* words,
                                                   unsigned count) asm("guardCallKeepingState");

struct Registration {  // laid out as the system walks it from fs:[0]
  Registration* next;
  void* handler;
};

struct GuardFrame {
  Registration registration;   // must come first: the handler gets its address
  GuardRegisters saved;        // where CallKeepingState finds them
  ReturnedRegisters returned;  // where it notes them,
  std::uint32_t recording;     // if this is not 0
  void* jump[5];               // for __builtin_setjmp
  EXCEPTION_RECORD record;     // written by the handler
  ProgramState program;        // the floating-point state from before the call
  std::uint32_t faultMxcsr;    // MXCSR as the fault left it, if the handler saw it
  bool hasFaultMxcsr;
};

// CallKeepingState's offsets.
static_assert(offsetof(GuardFrame, saved) == 8 && offsetof(GuardRegisters, esp) == 16);
static_assert(offsetof(GuardFrame, returned) == 28 && offsetof(ReturnedRegisters, flags) == 20 &&
              offsetof(GuardFrame, recording) == 52);

Registration* ChainHead() {
  Registration* head;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetChainHead(Registration* head) {
  asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

}  // namespace

// Of external linkage, so that the link map names it: the release's check
// looks for it in a SafeSEH table, should the exe ever have one.
extern "C" EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* establisher,
                                                      CONTEXT* context, void*) {
  if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) {
    return ExceptionContinueSearch;
  }
  auto* frame = static_cast<GuardFrame*>(establisher);
  frame->record = *record;
  // An SSE fault's cause is in MXCSR's flags, saved in the context's FXSAVE
  // image (MXCSR at byte 24).
  frame->hasFaultMxcsr =
      context != nullptr &&
      (context->ContextFlags & CONTEXT_EXTENDED_REGISTERS) == CONTEXT_EXTENDED_REGISTERS;
  if (frame->hasFaultMxcsr)
    std::memcpy(&frame->faultMxcsr, context->ExtendedRegisters + 24, sizeof frame->faultMxcsr);
  if (record->ExceptionCode == kStackOverflowCode) {
    // This runs on the last few KB of the stack, too few for an unwind (it
    // overflows again under Wine, and that is fatal): drop the library's
    // frames from the chain, past saving anyway, and jump.
    SetChainHead(&frame->registration);
  } else {
    // Let the DLL's own frames clean up, as the system does for any handler.
    RtlUnwind(establisher, nullptr, record, nullptr);
  }
  __builtin_longjmp(frame->jump, 1);
}

namespace {

vcl::String ModuleOf(const void* address) {
  HMODULE module = nullptr;
  wchar_t path[MAX_PATH] = {};
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module) ||
      !GetModuleFileNameW(module, path, MAX_PATH)) {
    return L"";
  }
  return vcl::FileNameOf(path);
}

// An overflow used up the stack's guard page, and the system does not put it
// back: the next overflow would end the process. Make the lowest accessible
// committed page of the stack a guard page again, as msvcrt's _resetstkoflw
// does (which Windows XP's msvcrt.dll may lack). We run far above it, back
// in the guard's frame. False when the page is not a guard page again, for
// the fault's text to say.
bool RearmStackGuard() {
  MEMORY_BASIC_INFORMATION region{};
  if (!VirtualQuery(&region, &region, sizeof region)) return false;
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const DWORD page = system.dwPageSize;
  auto* const here = reinterpret_cast<char*>(&region);
  // From the bottom of the stack up: reserved pages, maybe a no-access one, then the lowest in use.
  for (auto* at = static_cast<char*>(region.AllocationBase); at < here;
       at = static_cast<char*>(region.BaseAddress) + region.RegionSize) {
    if (!VirtualQuery(at, &region, sizeof region)) return false;
    if (region.State != MEM_COMMIT || region.Protect == PAGE_NOACCESS) continue;
    if (region.Protect & PAGE_GUARD) return true;  // armed already
    if (at + 2 * page > here) return false;        // no room below us
    DWORD old = 0;
    return VirtualProtect(at, page, PAGE_READWRITE | PAGE_GUARD, &old) != 0;
  }
  return false;
}

// Out of line: the path without a fault stays short.
[[noreturn]] __attribute__((noinline)) void RaiseRecorded(const GuardFrame& frame,
                                                          bool stackGuardLost) {
  const EXCEPTION_RECORD& r = frame.record;
  HardwareFault fault;
  fault.hasMxcsr = frame.hasFaultMxcsr;
  fault.mxcsr = frame.faultMxcsr;
  fault.stackGuardLost = stackGuardLost;
  fault.code = r.ExceptionCode;
  fault.address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(r.ExceptionAddress));
  fault.module = ModuleOf(r.ExceptionAddress);
  if (r.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r.NumberParameters >= 2) {
    fault.hasAccess = true;
    fault.accessKind = static_cast<std::uint32_t>(r.ExceptionInformation[0]);
    fault.accessAddress = static_cast<std::uint32_t>(r.ExceptionInformation[1]);
  }
  RaiseFault(fault);
}

}  // namespace

__attribute__((noinline)) void RunGuarded(PackedCall& call) {
  GuardFrame frame{};
  frame.registration.handler = reinterpret_cast<void*>(&GuardHandler);
  frame.registration.next = ChainHead();
  frame.program = ProgramState::Now(hasSse);
  frame.recording = call.record != nullptr;
  if (__builtin_setjmp(frame.jump) == 0) {
    SetChainHead(&frame.registration);
    call.result = CallKeepingState(&frame, call.function, call.words, call.count);
    SetChainHead(frame.registration.next);  // whatever the library left there
    if (call.record) {
      call.record->read(*call.record, frame.saved, frame.returned.registers, frame.returned.flags,
                        frame.program.x87Control, frame.program.Mxcsr(), call.count);
    }
    PutBackAfterReturn(frame.program);
    return;
  }
  // The jump back restores only EBP and ESP: EBX, ESI and EDI hold what the
  // handler left. Clobbered here, they are saved on entry, and the unwinding
  // of the exception below gives our caller its own back.
  asm volatile("cld" ::: "ebx", "esi", "edi");  // the fault may have come with DF set
  SetChainHead(frame.registration.next);
  if (call.record) call.record->returned = false;
  PutBackAfterFault(frame.program);
  const bool overflow = frame.record.ExceptionCode == kStackOverflowCode;
  RaiseRecorded(frame, overflow && !RearmStackGuard());
}

}  // namespace guard
