// Idle cost: the programs polling side by side (a reading a second), with
// their memory after MEMORY_AT seconds and their CPU time over SECONDS (their
// sleeps are counted in a run of their own, bench_sleeps.cpp). Wakes: the
// messages each took from its queue over SECONDS, from a +msg trace of a
// second, separate run, so the trace costs nothing above.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cwchar>
#include <optional>
#include <vector>

#include "clock.h"
#include "commands.h"
#include "desktop.h"
#include "fake_log.h"
#include "programs.h"
#include "report.h"
#include "trace_tail.h"
#include "unix_process.h"

namespace bench {
namespace {

double CpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) /
           1e4;
  };
  return ms(kernel) + ms(user);
}

double Seconds(const std::wstring& text) {
  return std::wcstod(text.c_str(), nullptr);
}

}  // namespace

int BenchIdle(const Args& args) {
  const double seconds = Seconds(args[0]), memory_at = Seconds(args[1]);
  const auto programs = Compared(args[2], args[3], args[4]);
  Checks checks;
  auto running = StartAll(programs, Checked(checks));
  if (running.empty()) return 1;

  struct Start {
    double cpu_ms;
    std::optional<unsigned> unix_pid;
    std::optional<UnixCounters> counters;
  };
  std::vector<Start> at_start;
  for (Running& r : running) {
    const auto unix_pid = FindUnixPid(r.child.path());
    checks.Expect(unix_pid.has_value(), r.program.name + " is found in /proc");
    at_start.push_back(
        {CpuMs(r.child.handle()), unix_pid, unix_pid ? ReadUnixCounters(*unix_pid) : std::nullopt});
  }
  const double t0 = test_support::NowMs();

  Sleep(static_cast<DWORD>(memory_at * 1000));
  for (Running& r : running) {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (!checks.Expect(GetProcessMemoryInfo(r.child.handle(), &memory, sizeof memory) != 0,
                       r.program.name + " memory is readable"))
      continue;
    Result("memory." + r.program.name + ".peak_kib",
           static_cast<double>(memory.PeakWorkingSetSize) / 1024, 0);
    Result("memory." + r.program.name + ".now_kib",
           static_cast<double>(memory.WorkingSetSize) / 1024, 0);
  }

  const double left_ms = seconds * 1000 - (test_support::NowMs() - t0);
  if (left_ms > 0) Sleep(static_cast<DWORD>(left_ms));
  const double elapsed_s = (test_support::NowMs() - t0) / 1000;
  for (std::size_t i = 0; i < running.size(); ++i) {
    Running& r = running[i];
    const std::string key = "idle." + r.program.name;
    checks.Expect(r.child.Running(), r.program.name + " still runs after the idle time");
    Result(key + ".cpu_ms", CpuMs(r.child.handle()) - at_start[i].cpu_ms);
    if (at_start[i].unix_pid && at_start[i].counters) {
      if (const auto now = ReadUnixCounters(*at_start[i].unix_pid)) {
        const UnixCounters& then = *at_start[i].counters;
        Result(key + ".sched_cpu_ms", now->cpu_ms - then.cpu_ms);
        Result(key + ".threads", now->threads, 0);
      }
    }
  }
  Result("idle.seconds", elapsed_s, 1);
  CloseAll(running, checks);
  return checks.ExitCode();
}

int BenchWakes(const Args& args) {
  const double seconds = Seconds(args[0]);
  TraceTail trace(args[1]);
  const auto programs = Compared(args[2], args[3], args[4]);
  Checks checks;
  auto running = StartAll(programs, Checked(checks), {.winedebug = L"-all,+msg"});
  if (running.empty()) return 1;
  Sleep(1500);  // past the start and the first tick
  trace.SkipToEnd();
  const double t0 = test_support::NowMs();
  Sleep(static_cast<DWORD>(seconds * 1000));
  const auto lines = trace.NewLines();
  const double elapsed_s = (test_support::NowMs() - t0) / 1000;
  for (Running& r : running) {
    const int messages = CountRetrievedMessages(lines, r.child.tid());
    Result("wakes." + r.program.name + ".messages_per_s", messages / elapsed_s, 2);
  }
  CloseAll(running, checks);
  return checks.ExitCode();
}

}  // namespace bench
