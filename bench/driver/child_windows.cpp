#include "child_windows.h"

#include <vector>

namespace bench {
namespace {

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

struct Counter {
  DWORD pid;
  int count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM param) {
  auto& counter = *reinterpret_cast<Counter*>(param);
  if (ProcessOf(window) == counter.pid) ++counter.count;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
  auto& counter = *reinterpret_cast<Counter*>(param);
  if (ProcessOf(window) != counter.pid) return TRUE;
  ++counter.count;
  EnumChildWindows(window, CountChild, param);  // all descendants
  return TRUE;
}

BOOL CALLBACK AnyChildPending(HWND window, LPARAM param) {
  RECT rect;
  if (GetUpdateRect(window, &rect, FALSE)) {
    *reinterpret_cast<bool*>(param) = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindTopLevel(DWORD pid, const wchar_t* class_name) {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, class_name, nullptr))) {
    if (ProcessOf(window) == pid && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

std::wstring TitleOf(HWND window) {
  // For another process's window this is answered by the server, so it works
  // while the program is busy.
  wchar_t text[256] = {};
  const int n = GetWindowTextW(window, text, 256);
  return std::wstring(text, n > 0 ? n : 0);
}

std::optional<std::wstring> LabelText(HWND form, UINT timeout_ms) {
  HWND label = FindWindowExW(form, nullptr, L"TLabel", nullptr);
  if (!label) return std::nullopt;
  std::vector<wchar_t> text(256);
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(label, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_BLOCK, timeout_ms, &length))
    return std::nullopt;
  return std::wstring(text.data(), length);
}

bool PaintPending(HWND top) {
  RECT rect;
  if (GetUpdateRect(top, &rect, FALSE)) return true;
  bool pending = false;
  EnumChildWindows(top, AnyChildPending, reinterpret_cast<LPARAM>(&pending));
  return pending;
}

bool Responds(HWND window, UINT timeout_ms) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, timeout_ms, &result) != 0;
}

int CountWindows(DWORD pid) {
  Counter counter{pid, 0};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&counter));
  HWND window = nullptr;
  while ((window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))) {
    if (ProcessOf(window) == pid) ++counter.count;
  }
  return counter.count;
}

void PostClose(HWND form) {
  PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
}

Watchdog::Watchdog(HANDLE process, DWORD stall_ms)
    : process_(process), stall_ms_(stall_ms), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

Watchdog::~Watchdog() {
  SetEvent(stop_);
  WaitForSingleObject(thread_, INFINITE);  // it wakes at least every stall_ms
  CloseHandle(thread_);
  CloseHandle(stop_);
}

DWORD WINAPI Watchdog::Run(void* param) {
  auto& self = *static_cast<Watchdog*>(param);
  LONG seen = self.beats_;
  while (WaitForSingleObject(self.stop_, self.stall_ms_) == WAIT_TIMEOUT) {
    const LONG now = self.beats_;
    if (now == seen) {
      InterlockedExchange(&self.fired_, 1);
      TerminateProcess(self.process_, 3);
      return 0;
    }
    seen = now;
  }
  return 0;
}

}  // namespace bench
