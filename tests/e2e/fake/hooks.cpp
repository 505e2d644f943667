// A window the system refuses to make (a CBT hook), and a paint that a
// library's loop takes off the queue (a message hook).
#include "hooks.h"

#include <windows.h>

#include <string>

#include "log.h"
#include "script.h"

namespace fake {
namespace {

HHOOK refusingHook = nullptr;
HHOOK paintHook = nullptr;
bool paintToTake = false;  // take_paint, from the first get_temp on

// The system's answer to a window it cannot make: a CBT hook that returns
// nonzero for HCBT_CREATEWND makes CreateWindowExW fail and return null.
LRESULT CALLBACK RefuseCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    char name[64] = {};
    GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
    if (TheScript().refusedClass == name) {
      Log("refused " + TheScript().refusedClass, "window");
      return 1;
    }
  }
  return CallNextHookEx(refusingHook, code, wParam, lParam);
}

// The program's WM_PAINT as the loop takes it off the queue: the window's
// update region emptied without its paint, as DefWindowProc's BeginPaint
// and EndPaint would leave it, and nothing dispatched.
LRESULT CALLBACK TakePaint(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && paintToTake && message->message == WM_PAINT &&
      GetParent(message->hwnd) != nullptr) {
    paintToTake = false;
    ValidateRect(message->hwnd, nullptr);
    message->message = WM_NULL;
    char name[64] = {};
    GetClassNameA(message->hwnd, name, sizeof name);
    Log(std::string("took_paint ") + name, "validated");
  }
  return CallNextHookEx(paintHook, code, wParam, lParam);
}

}  // namespace

void InstallHooks() {
  const Script& script = TheScript();
  if (!script.refusedClass.empty()) {
    // A thread of this process and a procedure in it: no module to name.
    refusingHook = SetWindowsHookExW(WH_CBT, RefuseCreation, nullptr, GetCurrentThreadId());
    Log("refuse_window " + script.refusedClass, refusingHook ? "hooked" : "not hooked");
  }
  if (script.takePaint) {
    paintHook = SetWindowsHookExW(WH_GETMESSAGE, TakePaint, nullptr, GetCurrentThreadId());
    Log("take_paint", paintHook ? "hooked" : "not hooked");
  }
}

void StartTakingPaint() {
  paintToTake = true;
}

}  // namespace fake
