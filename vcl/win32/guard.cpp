// A fault inside a foreign DLL is an SEH exception, which a C++ catch never
// sees with DWARF unwinding. So we push an x86 exception registration frame
// of our own around the call; its handler unwinds the frames above it,
// records the fault, and jumps back here, where it becomes a C++ exception.
#include "vcl/guard.h"

#include <windows.h>

#include <cwchar>

#include "vcl/exception.h"

namespace vcl {
namespace {

struct Registration {  // laid out as the system walks it from fs:[0]
  Registration* next;
  void* handler;
};

struct GuardFrame {
  Registration registration;  // must come first: the handler gets its address
  void* jump[5];              // for __builtin_setjmp
  EXCEPTION_RECORD record;
};

Registration* ChainHead() {
  Registration* head;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetChainHead(Registration* head) {
  asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

extern "C" EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* establisher,
                                                      CONTEXT*, void*) {
  if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) {
    return ExceptionContinueSearch;
  }
  auto* frame = static_cast<GuardFrame*>(establisher);
  frame->record = *record;
  // Let the DLL's own frames clean up, as the system does for any handler.
  RtlUnwind(establisher, nullptr, record, nullptr);
  __builtin_longjmp(frame->jump, 1);
}

String ModuleOf(const void* address) {
  HMODULE module = nullptr;
  wchar_t path[MAX_PATH] = {};
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module) ||
      !GetModuleFileNameW(module, path, MAX_PATH)) {
    return L"";
  }
  String name(path);
  if (const auto slash = name.find_last_of(L"\\/"); slash != String::npos) name.erase(0, slash + 1);
  return name;
}

[[noreturn]] void ThrowFault(const EXCEPTION_RECORD& r) {
  wchar_t text[256];
  const String module = ModuleOf(r.ExceptionAddress);
  const auto at = reinterpret_cast<std::uintptr_t>(r.ExceptionAddress);
  if (r.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r.NumberParameters >= 2) {
    const wchar_t* what = r.ExceptionInformation[0] == 1   ? L"Write of"
                          : r.ExceptionInformation[0] == 8 ? L"Execution of"
                                                           : L"Read of";
    std::swprintf(text, 256, L"Access violation at address %08X in module '%ls'. %ls address %08X",
                  static_cast<unsigned>(at), module.c_str(), what,
                  static_cast<unsigned>(r.ExceptionInformation[1]));
    throw EAccessViolation(text, r.ExceptionCode);
  }
  std::swprintf(text, 256, L"External exception %08X at address %08X in module '%ls'",
                static_cast<unsigned>(r.ExceptionCode), static_cast<unsigned>(at), module.c_str());
  throw EExternal(text, r.ExceptionCode);
}

}  // namespace

__attribute__((noinline)) void RunGuarded(void (*body)(void*), void* context) {
  GuardFrame frame{};
  frame.registration.handler = reinterpret_cast<void*>(&GuardHandler);
  frame.registration.next = ChainHead();
  if (__builtin_setjmp(frame.jump) == 0) {
    SetChainHead(&frame.registration);
    body(context);
    SetChainHead(frame.registration.next);
    return;
  }
  SetChainHead(frame.registration.next);
  ThrowFault(frame.record);
}

}  // namespace vcl
