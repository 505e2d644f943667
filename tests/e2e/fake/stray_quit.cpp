// The quit a careless library leaves in the program's queue: its helper
// window was made from a wizard's main-window code, whose procedure ends the
// thread's loop when the window is destroyed.
#include "stray_quit.h"

#include <windows.h>

#include "log.h"

namespace fake {
namespace {

constexpr wchar_t kHelperClass[] = L"FakeKelvraHelper";

LRESULT CALLBACK HelperProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void PostQuitThroughHelperWindow(const char* call) {
  static const ATOM helper = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HelperProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHelperClass;
    return RegisterClassW(&wc);
  }();
  HWND window = helper ? CreateWindowExW(0, kHelperClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                         nullptr, GetModuleHandleW(nullptr), nullptr)
                       : nullptr;
  if (window == nullptr) {
    Log(std::string("posted_quit ") + call, "no helper window");
    return;
  }
  DestroyWindow(window);
  Log(std::string("posted_quit ") + call, "1");
}

}  // namespace fake
