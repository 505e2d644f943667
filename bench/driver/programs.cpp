#include "programs.h"

#include "child_windows.h"
#include "clock.h"

namespace bench {

Program Thermometer(const std::wstring& dir, const std::wstring& title) {
  return {"thermometer", dir, L"thermometer.exe", kProductClass, title};
}

Program Baseline(const std::wstring& dir) {
  return {"baseline", dir, L"baseline.exe", kBaselineClass, L"Baseline"};
}

std::optional<Painted> WaitPainted(const Child& child, const Program& program, double timeout_ms) {
  Painted painted;
  // Polled every millisecond: fine enough for starts of a few hundred ms, and
  // light enough not to slow the program down through the shared server.
  const bool done = WaitUntil(
      [&] {
        HWND window = FindTopLevel(child.pid(), program.window_class);
        if (!window || TitleOf(window) != program.title || PaintPending(window)) return false;
        painted.window = window;
        painted.ms = NowMs() - child.started_ms();
        return true;
      },
      timeout_ms, 1);
  if (!done) return std::nullopt;
  return painted;
}

void MovePointerAway() {
  SetCursorPos(0, 0);
}

SIZE SizeFor(int index) {
  // 37 and 53 are prime to the spans, so 400 heights and widths come round in turn.
  return {200 + (index * 53) % 400, 100 + (index * 37) % 400};
}

bool ResizeAndRepaint(HWND window, int index) {
  const SIZE size = SizeFor(index);
  // Both are sent to the window's thread and wait for it: SetWindowPos runs
  // the resize (WM_SIZE and what the program does in it), UpdateWindow the
  // paint of whatever the resize left invalid.
  if (!SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy,
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
    return false;
  return UpdateWindow(window) != 0;
}

}  // namespace bench
