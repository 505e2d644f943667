// window_fault: the system sends WM_CREATE from inside CreateWindowExW, so the
// fault in the library's own window procedure happens in a procedure the
// system called back: where the system passes the fault on, it reaches the
// caller's guard; where it swallows it, CreateWindowExW returns.
#include "own_window.h"

#include <windows.h>

#include <string>

#include "faults.h"
#include "log.h"
#include "script.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // this DLL's own module

namespace fake {
namespace {

const char* faultingCall = "";

LRESULT CALLBACK FaultingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    Log(std::string("window_fault ") + faultingCall, "WM_CREATE");
    Fault(kFault);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void MakeFaultingWindow(const char* call) {
  faultingCall = call;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = FaultingProcedure;
  windowClass.hInstance = reinterpret_cast<HINSTANCE>(&__ImageBase);
  windowClass.lpszClassName = L"KelvraFakeOwnWindow";
  RegisterClassW(&windowClass);  // once; a second time it is there already
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  Log(std::string("window_fault ") + call,
      std::string("swallowed window ") + (window ? "made" : "not made"));
  if (window) DestroyWindow(window);
}

}  // namespace fake
