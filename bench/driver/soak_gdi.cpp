// Soak: RESIZES resizes, then SECONDS of polling through failing and good
// reads, with the program's resources held flat after a warm-up:
//   GDI objects  the live count whenever the loop takes a message (+gdi and
//                +msg traces), so between handlers, within the warm-up's +-2;
//   windows      every window of the process, the same number;
//   memory       the working set no more than 256 KiB above the warm-up's.
// The label shows only good readings throughout, and the close releases the
// sensor once, with no call after it.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "clock.h"
#include "commands.h"
#include "desktop.h"
#include "fake_log.h"
#include "programs.h"
#include "readings.h"
#include "report.h"
#include "text.h"
#include "trace_tail.h"
#include "watchdog.h"

namespace bench {
namespace {

constexpr int kWarmupResizes = 400;       // one whole cycle of sizes
constexpr std::size_t kWarmupTicks = 12;  // one whole cycle of statuses
constexpr int kGdiSlack = 2;
constexpr double kMemorySlackKib = 256;
constexpr int kSampleEveryResizes = 100;
constexpr DWORD kHandlesSampledEveryMs = 10000;

class Soak {
 public:
  Soak(test_support::ChildProcess& child, HWND form, std::wstring dir, const std::wstring& trace)
      : child_(child), form_(form), dir_(std::move(dir)), trace_(trace) {}

  // Brings the trace up to date: the GDI count at each message the loop took.
  void ReadTrace() {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04lx:", static_cast<unsigned long>(child_.tid()));
    for (const std::string& line : trace_.NewLines()) {
      gdi_.Feed(line);
      if (line.rfind(prefix, 0) != 0 || line.find(":peek_message got ") == std::string::npos)
        continue;
      if (!gdi_.live()) continue;
      const int live = *gdi_.live();
      if (warm_) {
        gdi_min_ = std::min(gdi_min_, live);
        gdi_max_ = std::max(gdi_max_, live);
      }
      gdi_last_ = live;
    }
  }

  double WorkingSetKib() const {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(child_.handle(), &memory, sizeof memory);
    return static_cast<double>(memory.WorkingSetSize) / 1024;
  }

  // One sample; false if the program stopped answering.
  bool Sample(const std::string& where, Checks& checks) {
    if (!checks.Expect(test_support::Responds(form_, 10000), "the program answers", where))
      return false;
    ReadTrace();
    const int windows = test_support::CountWindows(child_.pid());
    const double ws = WorkingSetKib();
    std::wstring label, expected;
    if (ReadLabelAgainstLog(form_, dir_, label, expected) && label != expected) {
      ++wrong_labels_;
      checks.Expect(
          false, "the label shows the last good reading",
          test_support::Utf8(label) + " for " + test_support::Utf8(expected) + ", " + where);
    }
    if (test_support::FindTopLevel(child_.pid(), L"#32770")) {
      ++error_boxes_;
      checks.Expect(false, "no error box", where);
    }
    if (!warm_) {
      warm_ = true;
      gdi_warm_ = gdi_last_;
      gdi_min_ = gdi_max_ = gdi_last_;
      windows_warm_ = windows;
      ws_warm_ = ws_max_ = ws;
      Result("soak.warm.gdi", gdi_warm_, 0);
      Result("soak.warm.windows", windows, 0);
      Result("soak.warm.working_set_kib", ws, 0);
    }
    if (windows != windows_warm_) {
      ++window_changes_;
      Note("windows " + std::to_string(windows) + " at " + where);
    }
    ws_max_ = std::max(ws_max_, ws);
    return true;
  }

  void Summarise(Checks& checks) {
    Result("soak.gdi.min", gdi_min_, 0);
    Result("soak.gdi.max", gdi_max_, 0);
    Result("soak.working_set.max_kib", ws_max_, 0);
    checks.Expect(
        gdi_min_ >= gdi_warm_ - kGdiSlack && gdi_max_ <= gdi_warm_ + kGdiSlack,
        "GDI objects stay within " + std::to_string(gdi_warm_) + " +-" + std::to_string(kGdiSlack),
        std::to_string(gdi_min_) + ".." + std::to_string(gdi_max_));
    checks.Expect(window_changes_ == 0,
                  "the program keeps its " + std::to_string(windows_warm_) + " windows");
    checks.Expect(ws_max_ <= ws_warm_ + kMemorySlackKib,
                  "the working set stays within " + Fixed(ws_warm_, 0) + " KiB + " +
                      Fixed(kMemorySlackKib, 0) + " KiB",
                  "max " + Fixed(ws_max_, 0) + " KiB");
    checks.Expect(wrong_labels_ == 0 && error_boxes_ == 0,
                  "only good readings shown, no error box");
  }

 private:
  test_support::ChildProcess& child_;
  HWND form_;
  std::wstring dir_;
  TraceTail trace_;
  GdiCount gdi_;
  bool warm_ = false;
  int gdi_last_ = 0, gdi_warm_ = 0, gdi_min_ = 0, gdi_max_ = 0;
  int windows_warm_ = 0, window_changes_ = 0, wrong_labels_ = 0, error_boxes_ = 0;
  double ws_warm_ = 0, ws_max_ = 0;
};

}  // namespace

int SoakGdi(const Args& args) {
  const int resizes = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  const double seconds = std::wcstod(args[1].c_str(), nullptr);
  const std::wstring trace = args[2], dir = args[3];
  Checks checks;
  // Enough lines for every tick of the run; the last one repeats.
  const int lines = static_cast<int>(seconds) + resizes / 10 + 600;
  auto started = Start(Thermometer(dir, MixedTempScript(lines)), Checked(checks),
                       {.winedebug = L"-all,+gdi,+msg", .timeout_ms = 60000});
  if (!started) return 1;
  test_support::ChildProcess& child = started->child;
  HWND form = started->window;
  Soak soak(child, form, dir, trace);

  MovePointerAway();
  Watchdog watchdog(child.handle(), 30000);
  int index = 0;
  for (; index < kWarmupResizes; ++index, watchdog.Beat()) {
    if (!ResizeAndRepaint(form, index)) break;
  }
  const bool ticked = test_support::WaitUntil(
      [&] {
        watchdog.Beat();
        return test_support::CallsNamed(test_support::ReadFakeLog(dir), "get_temp").size() >=
               kWarmupTicks;
      },
      kWarmupTicks * 1500.0 + 5000, 100);
  if (!checks.Expect(index == kWarmupResizes && ticked, "warm-up: a cycle of sizes and statuses"))
    return 1;
  if (!soak.Sample("after warm-up", checks)) return 1;

  for (int done = 0; done < resizes; ++done, ++index, watchdog.Beat()) {
    if (!ResizeAndRepaint(form, index)) {
      checks.Expect(false, "the window takes every resize", "failed at " + std::to_string(done));
      return 1;
    }
    if ((done + 1) % kSampleEveryResizes == 0) {
      if (!soak.Sample("after " + std::to_string(done + 1) + " resizes", checks)) return 1;
    }
  }
  const double t0 = test_support::NowMs();
  while (test_support::NowMs() - t0 < seconds * 1000) {
    Sleep(static_cast<DWORD>(
        std::min<double>(kHandlesSampledEveryMs, seconds * 1000 - (test_support::NowMs() - t0))));
    watchdog.Beat();
    if (!soak.Sample("after " + Fixed((test_support::NowMs() - t0) / 1000, 0) + " s of polling",
                     checks))
      return 1;
  }
  const double polled_s = (test_support::NowMs() - t0) / 1000;
  soak.Summarise(checks);

  test_support::PostClose(form);
  checks.Expect(child.WaitExit(15000) == 0u, "exit code 0 when closed");
  const auto calls = test_support::ReadFakeLog(dir);
  const ReleaseCheck release = CheckRelease(calls);
  checks.Expect(release.unloads == 1 && release.calls_after_unload == 0,
                "one release, and no call after it",
                std::to_string(release.unloads) + " releases, " +
                    std::to_string(release.calls_after_unload) + " calls after");
  Result("soak.get_temp_calls",
         static_cast<double>(test_support::CallsNamed(calls, "get_temp").size()), 0);
  Result("soak.resizes", resizes, 0);
  Result("soak.polling_s", polled_s, 0);
  return checks.ExitCode();
}

}  // namespace bench
