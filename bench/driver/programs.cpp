#include "programs.h"

#include "clock.h"
#include "desktop.h"
#include "fake_log.h"

namespace bench {
namespace {

// The floor registers the same class names as the thermometer, so that it
// is found and read the same way.
constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kBareWindowClass[] = L"BenchBareWindow";
constexpr double kExitTimeoutMs = 15000;

}  // namespace

Program Thermometer(const std::wstring& dir, std::string script, const std::wstring& title) {
  return {"thermometer", dir, L"thermometer.exe", kFormClass, title, std::move(script)};
}

Program Floor(const std::wstring& dir) {
  return {"floor", dir, L"floor.exe", kFormClass, L"load Ok", {}};
}

Program BareWindow(const std::wstring& dir) {
  return {"bare_window", dir, L"bare_window.exe", kBareWindowClass, L"Bare window", {}};
}

std::vector<Program> Compared(const std::wstring& product_dir, const std::wstring& floor_dir,
                              const std::wstring& bare_window_dir) {
  return {Thermometer(product_dir), Floor(floor_dir), BareWindow(bare_window_dir)};
}

std::optional<Painted> WaitPainted(const test_support::ChildProcess& child, const Program& program,
                                   double timeout_ms) {
  Painted painted;
  // Polled every millisecond: fine enough for starts of a few hundred ms, and
  // light enough not to slow the program down through the shared server.
  const bool done = test_support::WaitUntil(
      [&] {
        HWND window = test_support::FindTopLevel(child.pid(), program.window_class);
        if (!window || test_support::WindowText(window) != program.title ||
            test_support::PaintPending(window))
          return false;
        painted.window = window;
        painted.ms = test_support::NowMs() - child.started_ms();
        return true;
      },
      timeout_ms, 1);
  if (!done) return std::nullopt;
  return painted;
}

StepReport Checked(Checks& checks) {
  return [&checks](bool ok, const std::string& step) { return checks.Expect(ok, step); };
}

std::vector<Running> StartAll(const std::vector<Program>& programs, const StepReport& report,
                              const StartOptions& options) {
  std::vector<Running> running;
  for (const Program& program : programs) {
    if (!program.script.empty() &&
        !report(test_support::WriteFakeScript(program.dir, program.script),
                "the fake's script is written for " + program.name))
      return {};
    auto child = test_support::ChildProcess::Start(program.dir, program.exe, options.winedebug);
    if (!report(child.has_value(), program.name + " starts")) return {};
    running.push_back({program, std::move(*child), nullptr});
  }
  for (Running& r : running) {
    const auto painted = WaitPainted(r.child, r.program, options.timeout_ms);
    if (!report(painted.has_value(), r.program.name + " shows its window")) return {};
    r.window = painted->window;
  }
  return running;
}

std::optional<Running> Start(const Program& program, const StepReport& report,
                             const StartOptions& options) {
  auto running = StartAll({program}, report, options);
  if (running.empty()) return std::nullopt;
  return std::move(running.front());
}

bool TitleSeenBeforeExit(const test_support::ChildProcess& child, HWND window,
                         const std::wstring& title, double timeout_ms) {
  bool seen = false;
  test_support::WaitUntil(
      [&] {
        seen = seen || test_support::WindowText(window) == title;
        return !child.Running();
      },
      timeout_ms, 10);
  return seen;
}

void CloseAll(std::vector<Running>& running, Checks& checks) {
  for (Running& r : running) test_support::PostClose(r.window);
  for (Running& r : running) {
    const auto code = r.child.WaitExit(kExitTimeoutMs);
    checks.Expect(code == 0u, r.program.name + " ends with exit code 0 when closed");
  }
}

bool MoveAndSettle(HWND window, POINT to, double timeout_ms) {
  if (!SetWindowPos(window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
    return false;
  return test_support::WaitUntil([&] { return !test_support::PaintPending(window); }, timeout_ms,
                                 1);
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
