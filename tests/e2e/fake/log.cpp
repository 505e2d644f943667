// Appends the log's lines, each on disk before the call goes on.
#include "log.h"

#include <windows.h>

#include <cstdio>

#include "clock.h"
#include "paths.h"
#include "x87_image.h"

namespace fake {

std::wstring FileBesideThisDll(const wchar_t* name) {
  return test_support::Beside(
      test_support::ModulePathOf(reinterpret_cast<const void*>(&FileBesideThisDll)), name);
}

void Log(const std::string& call, const std::string& answer) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", test_support::NowMs());
  std::string line = stamp + call + " -> " + answer + "\n";
  HANDLE file = CreateFileW(FileBesideThisDll(L"kelvra_log.txt").c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

void LogBesideX87(const std::string& call, const std::string& answer) {
  X87Image image;
  asm volatile("fnsave %0" : "=m"(image));
  Log(call, answer);
  asm volatile("frstor %0" : : "m"(image));
}

}  // namespace fake
