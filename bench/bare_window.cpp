// The bare window: the least a window with a 1 s timer and one line of text
// costs, built with the thermometer's compiler and flags. It reads no library
// and has no layer; the floor (floor.cpp) is what the thermometer is held to.
#include <windows.h>

#include <cwchar>

namespace {

constexpr wchar_t kClass[] = L"BenchBareWindow";
constexpr UINT_PTR kTimerId = 1;

unsigned ticks = 0;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      // A new line each second, as the thermometer shows a new reading.
      ++ticks;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      wchar_t line[32];
      std::swprintf(line, 32, L"%u", ticks);
      RECT client;
      GetClientRect(hwnd, &client);
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, line, -1, &client, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(hwnd, kTimerId);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kClass;
  if (!RegisterClassExW(&wc)) return 1;
  HWND hwnd = CreateWindowExW(0, kClass, L"Bare window", WS_OVERLAPPEDWINDOW, 192, 107, 165, 102,
                              nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  SetTimer(hwnd, kTimerId, 1000, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
