// What an old library does that the program's process settings decide:
// code from a data page (the page is allocated read-write, never
// executable, so it runs only where the system leaves DEP off for the
// process), and a helper loaded by its bare name (the DLL search order).
#include "data_code.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "log.h"

namespace fake {

void RunCodeFromDataPage(const char* call) {
  // mov eax, 42; ret
  constexpr unsigned char kCode[] = {0xB8, 0x2A, 0x00, 0x00, 0x00, 0xC3};
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (page == nullptr) {
    Log(std::string("data_code ") + call, "no page");
    return;
  }
  std::memcpy(page, kCode, sizeof kCode);
  FlushInstructionCache(GetCurrentProcess(), page, sizeof kCode);
  char at[16];
  std::snprintf(at, sizeof at, "%08X",
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(page)));
  Log(std::string("data_code ") + call, std::string("calling ") + at);
  const auto code = reinterpret_cast<int (*)()>(page);
  const int answer = code();
  VirtualFree(page, 0, MEM_RELEASE);
  Log(std::string("data_code ") + call, answer == 42 ? "ran" : "ran wrong");
}

void LoadHelperByName(const char* call) {
  const HMODULE helper = LoadLibraryW(L"kelvra_helper.dll");
  wchar_t path[MAX_PATH] = {};
  if (helper == nullptr || GetModuleFileNameW(helper, path, MAX_PATH) == 0) {
    Log(std::string("helper ") + call, "missing");
    return;
  }
  char narrow[MAX_PATH * 3] = {};
  WideCharToMultiByte(CP_UTF8, 0, path, -1, narrow, sizeof narrow, nullptr, nullptr);
  Log(std::string("helper ") + call, narrow);
}

}  // namespace fake
