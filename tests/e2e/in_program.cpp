// Loaded into the program's process by the probe, which starts one of these
// there as a thread (tests/e2e/remote.h): what the program's own process
// sees or keeps to itself. Wine 8 keeps each process's system colours and
// regional settings to itself, so a change the program is to see under Wine
// must be made inside its process; and a window's icon and cursor can be
// read only there.
#include "in_program.h"

#include <windows.h>

namespace {

// Under Wine, VirtualAllocEx, VirtualFreeEx and CreateRemoteThread into this
// process are run by one of its threads, picked by wineserver: one waiting
// in a wait it may break off, else the first one it can signal (SIGUSR1).
// The program has one thread, mostly busy in Wine's own code at its first
// paint; taken there by the signal it can deadlock on a lock it holds
// itself (glibc's malloc, say), and stops for good. A thread of ours that
// only waits takes those calls instead, once it waits.
DWORD WINAPI Parked(void*) {
  wchar_t name[64];
  ParkedEventName(GetCurrentProcessId(), name);
  const HANDLE parked = CreateEventW(nullptr, TRUE, FALSE, name);
  const HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (parked && never) SignalObjectAndWait(parked, never, INFINITE, FALSE);
  return 0;
}

}  // namespace

// Started here, it runs once the loader is done with this DLL, which stays
// for it as long as the process.
extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<const wchar_t*>(self), &pinned);
    const HANDLE thread = CreateThread(nullptr, 0, Parked, nullptr, 0, nullptr);
    if (thread) CloseHandle(thread);
  }
  return TRUE;
}

// The hook through which the program's own thread loads this DLL, with no
// call of Wine's into its process (remote.h).
extern "C" __declspec(dllexport) LRESULT CALLBACK LoadedByHook(int code, WPARAM w, LPARAM l) {
  return CallNextHookEx(nullptr, code, w, l);
}

// SetSysColors, which then tells every top-level window, as on Windows.
extern "C" __declspec(dllexport) DWORD WINAPI ApplySysColors(void* data) {
  const auto* change = static_cast<const ColourChange*>(data);
  return SetSysColors(change->count, change->elements, change->values) ? 1 : 0;
}

// The user's decimal separator as this process reads it: its first character.
extern "C" __declspec(dllexport) DWORD WINAPI DecimalSeparator(void*) {
  wchar_t separator[8] = {};
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1 ? separator[0] : 0;
}

// Sets it, for this process too; the probe then tells the windows.
extern "C" __declspec(dllexport) DWORD WINAPI SetDecimalSeparator(void* text) {
  return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, static_cast<const wchar_t*>(text))
             ? 1
             : 0;
}

// The icon the window shows, in its title bar (ICON_SMALL) or on the taskbar
// and in Alt+Tab (ICON_BIG), as the system draws it there: the one set on
// the window, drawn into the picture at its own size. 1 if drawn, 0 if the
// window has none of its own (the system would show its class's, at the
// size the program started at), 2 if it is larger than the picture, 3 if
// the window did not answer.
extern "C" __declspec(dllexport) DWORD WINAPI DrawWindowIcon(void* data) {
  auto* picture = static_cast<IconPicture*>(data);
  // With a bound: a program that does not answer is the row's failure,
  // not a stuck thread in its process.
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(picture->window, WM_GETICON, picture->which, 0, SMTO_NORMAL, 3000,
                           &answer))
    return 3;
  const auto icon = reinterpret_cast<HICON>(answer);
  if (!icon) return 0;
  SIZE size{};
  if (!IconSize(icon, size)) return 0;
  if (size.cx > kIconPictureSide || size.cy > kIconPictureSide) return 2;
  picture->width = size.cx;
  picture->height = size.cy;
  return DrawIconPixels(icon, size, picture->pixels) ? 1 : 0;
}

// 1 if the window's class gives it the system's arrow as the mouse pointer.
extern "C" __declspec(dllexport) DWORD WINAPI ClassCursorIsArrow(void* window) {
  const auto cursor =
      reinterpret_cast<HCURSOR>(GetClassLongPtrW(static_cast<HWND>(window), GCLP_HCURSOR));
  return cursor && cursor == LoadCursorW(nullptr, IDC_ARROW) ? 1 : 0;
}
