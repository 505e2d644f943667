// The thread's waits: for the next message, and the blocking pause.
#include <windows.h>

#include "vcl/win32/backend.h"

namespace vcl::win32 {

bool Win32Backend::HandleMessage() {
  MSG message;
  if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

void Win32Backend::Quit() {
  PostQuitMessage(0);
}

void Win32Backend::Sleep(unsigned milliseconds) {
  ::Sleep(milliseconds);
}

}  // namespace vcl::win32
