// Paint trace: what the program asks of the system for each of four events,
// counted in Wine's trace of it (+relay for its calls into user32 and the
// window procedures Wine runs, +win for every invalidation, its own or
// Wine's). Each event gets a stretch of the trace to itself, between two
// ticks of the poll (but for the tick):
//
//   tick     a reading that changes the label's text
//   resize   the window made taller and wider, as a user's drag ends
//   density  WM_DPICHANGED for 144 ppi, with the rectangle Windows suggests
//   colours  WM_SYSCOLORCHANGE
//
// and for each: invalidations of the label, WM_PAINTs its window procedure
// ran, MoveWindow and SetWindowPos calls on it, and the thread's KillTimer
// and SetTimer calls. The driver marks each stretch in the trace
// ("paint-trace: EVENT begins" / "ends") for a reader of the file.
//
// Wine traces a relayed call only for the functions in the prefix's
// RelayInclude: bench/paint-trace sets it.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "clock.h"
#include "commands.h"
#include "density.h"
#include "desktop.h"
#include "fake_log.h"
#include "programs.h"
#include "report.h"
#include "trace_tail.h"

namespace bench {
namespace {

constexpr int kTicks = 120;
// After a tick: its paint is done this long after the read.
constexpr double kAfterTickMs = 250;
// An event's stretch must end this long after the tick before it, short of
// the next one's timer message.
constexpr double kEventBudgetMs = 900;

// A reading that changes on every tick.
std::string ChangingScript() {
  std::string script;
  for (int i = 0; i < kTicks; ++i) script += "temp 1 " + std::to_string(215 + i) + " 0\n";
  return script;
}

struct Counts {
  int invalidations = 0;
  int paints = 0;
  int bounds = 0;
  int kill_timers = 0;
  int set_timers = 0;
};

// How one window is written in the trace: as a relayed call's argument in
// 8 hex digits, as a window procedure's in upper case, by the win channel as
// 0x and no leading zeros.
struct TraceName {
  explicit TraceName(HWND window) {
    const auto value = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window));
    char text[32];
    std::snprintf(text, sizeof text, "%08lx", value);
    argument = text;
    std::snprintf(text, sizeof text, "%08lX", value);
    proc = text;
    std::snprintf(text, sizeof text, "0x%lx", value);
    win = text;
  }
  std::string argument;
  std::string proc;
  std::string win;
};

bool LineHas(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// The text between `from` and `to` in the line, or nothing.
std::string Between(const std::string& line, const std::string& from, const std::string& to) {
  const std::size_t start = line.find(from);
  if (start == std::string::npos) return {};
  const std::size_t end = line.find(to, start + from.size());
  return line.substr(start + from.size(),
                     end == std::string::npos ? std::string::npos : end - start - from.size());
}

// A move or resize that Wine carries out with a redraw: what it changes is
// invalidated inside Wine, with no NtUserRedrawWindow of its own. calc_winpos
// traces each one: "... flags F current (L,T)-(R,B) style S new (L,T)-(R,B)".
bool RedrawingBoundsChange(const std::string& line) {
  const unsigned long flags = std::strtoul(Between(line, " flags ", " ").c_str(), nullptr, 16);
  const std::string before = Between(line, " current ", " style"),
                    after = Between(line, " new ", " ");
  return (flags & SWP_NOREDRAW) == 0 && !before.empty() && before != after;
}

Counts Count(const std::vector<std::string>& lines, DWORD tid, HWND form, HWND label) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04lx:", static_cast<unsigned long>(tid));
  const TraceName l(label), f(form);
  Counts counts;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) != 0) continue;
    // Every invalidation passes through NtUserRedrawWindow: InvalidateRect,
    // InvalidateRgn, RedrawWindow, and Wine's own. One on the form reaches
    // the label only with RDW_ALLCHILDREN.
    if (LineHas(line, ":NtUserRedrawWindow ") && LineHas(line, "RDW_INVALIDATE") &&
        (LineHas(line, "NtUserRedrawWindow " + l.win + " ") ||
         (LineHas(line, "NtUserRedrawWindow " + f.win + " ") && LineHas(line, "RDW_ALLCHILDREN"))))
      ++counts.invalidations;
    if (LineHas(line, ":calc_winpos hwnd " + l.win + ",") && RedrawingBoundsChange(line))
      ++counts.invalidations;
    if (LineHas(line, ":Call window proc ") && LineHas(line, "(hwnd=" + l.proc + ",msg=WM_PAINT,"))
      ++counts.paints;
    if (LineHas(line, ":Call user32.MoveWindow(" + l.argument + ",") ||
        LineHas(line, ":Call user32.SetWindowPos(" + l.argument + ","))
      ++counts.bounds;
    if (LineHas(line, ":Call user32.KillTimer(")) ++counts.kill_timers;
    if (LineHas(line, ":Call user32.SetTimer(")) ++counts.set_timers;
  }
  return counts;
}

class Tracer {
 public:
  Tracer(const std::wstring& trace, const std::wstring& dir,
         const test_support::ChildProcess& child, HWND form, Checks& checks)
      : trace_(trace),
        dir_(dir),
        child_(child),
        form_(form),
        label_(test_support::LabelOf(form)),
        checks_(checks) {}

  HWND label() const { return label_; }
  std::size_t Reads() const {
    return test_support::CallsNamed(test_support::ReadFakeLog(dir_), "get_temp").size();
  }

  // Waits for the next read, and until its paint is done; its time, or 0.
  double AfterNextTick() {
    const std::size_t before = Reads();
    if (!test_support::WaitUntil([&] { return Reads() > before; }, 3000, 5)) return 0;
    const double read =
        test_support::CallsNamed(test_support::ReadFakeLog(dir_), "get_temp").back().ms;
    Sleep(static_cast<DWORD>(std::max(0.0, read + kAfterTickMs - test_support::NowMs())));
    Settle();
    return read;
  }

  // The program has painted and answered everything sent to it so far, so
  // the trace holds all it did.
  bool Settle() {
    return test_support::WaitUntil([&] { return !test_support::PaintPending(form_); }, 1000, 5) &&
           test_support::Responds(form_, 1000);
  }

  // The trace of one event: `act` right after a tick, and nothing else in
  // its stretch. A tick that came into it spoils it: tried again, three times.
  void Event(const std::string& name, const std::function<bool()>& act) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const double tick = AfterNextTick();
      if (!checks_.Expect(tick > 0, "a tick before the " + name)) return;
      const std::size_t reads = Reads();
      trace_.SkipToEnd();
      MarkTrace("paint-trace", name + " begins");
      const bool acted = act();
      const bool settled = Settle();
      MarkTrace("paint-trace", name + " ends");
      const auto lines = trace_.NewLines();
      const bool alone = Reads() == reads && test_support::NowMs() < tick + kEventBudgetMs;
      if (!checks_.Expect(acted && settled, "the program takes the " + name)) return;
      if (!alone) continue;
      Report(name, Count(lines, child_.tid(), form_, label_));
      return;
    }
    checks_.Expect(false, "the " + name + " gets a stretch of the trace without a tick");
  }

  // The trace of one tick, from the quiet after the one before.
  void Tick() {
    if (!checks_.Expect(AfterNextTick() > 0, "a tick comes")) return;
    trace_.SkipToEnd();
    MarkTrace("paint-trace", "tick begins");
    const bool ticked = AfterNextTick() > 0;
    MarkTrace("paint-trace", "tick ends");
    const auto lines = trace_.NewLines();
    if (checks_.Expect(ticked, "the next tick comes and is painted"))
      Report("tick", Count(lines, child_.tid(), form_, label_));
  }

 private:
  void Report(const std::string& name, const Counts& counts) {
    const std::string key = "paint." + name;
    Result(key + ".invalidations", counts.invalidations, 0);
    Result(key + ".paints", counts.paints, 0);
    Result(key + ".bounds", counts.bounds, 0);
    Result(key + ".kill_timers", counts.kill_timers, 0);
    Result(key + ".set_timers", counts.set_timers, 0);
  }

  TraceTail trace_;
  std::wstring dir_;
  const test_support::ChildProcess& child_;
  HWND form_;
  HWND label_ = nullptr;
  Checks& checks_;
};

}  // namespace

int PaintTrace(const Args& args) {
  const std::wstring trace = args[0], dir = args[1];
  Checks checks;
  auto started = Start(Thermometer(dir, ChangingScript()), Checked(checks),
                       {.winedebug = L"-all,+relay,+win"});
  if (!started) return 1;
  test_support::ChildProcess& child = started->child;
  HWND form = started->window;
  MovePointerAway();
  Tracer tracer(trace, dir, child, form, checks);
  if (!checks.Expect(tracer.label() != nullptr, "the program's label is found")) return 1;
  tracer.AfterNextTick();  // the first tick: past the start

  tracer.Tick();
  tracer.Event("resize", [&] {
    const RECT r = test_support::WindowRect(form);
    return SetWindowPos(form, nullptr, 0, 0, r.right - r.left + 40, r.bottom - r.top + 30,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
  });
  tracer.Event("density", [&] {
    return test_support::SendDensityChange(
        child.handle(), form, 144, test_support::Suggested(form, test_support::kDesignPpi, 144),
        2000);
  });
  tracer.Event("colours", [&] {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(form, WM_SYSCOLORCHANGE, 0, 0, SMTO_NORMAL, 2000, &result) != 0;
  });

  test_support::PostClose(form);
  checks.Expect(child.WaitExit(15000) == 0u, "the program ends with exit code 0 when closed");
  return checks.ExitCode();
}

}  // namespace bench
