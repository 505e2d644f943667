// Closing at random moments relative to the tick: RUNS runs, each closed at
// a random time within the poll period after one of the first ticks (reads
// instant or 300 ms long, so some closes land inside a read), with a sample of failing statuses
// from open, read and release. Every run must end with exit code 0, one
// release, no sensor call after it, and a title that matches the release.
#include <cwchar>
#include <string>

#include "clock.h"
#include "commands.h"
#include "desktop.h"
#include "fake_log.h"
#include "programs.h"
#include "readings.h"
#include "report.h"

namespace bench {
namespace {

constexpr int kFailing = sizeof kFailingStatuses / sizeof kFailingStatuses[0];

// A small fixed generator, so that a seed names a run exactly.
class Random {
 public:
  explicit Random(unsigned seed) : state_(seed) {}
  unsigned Below(unsigned n) {  // splitmix64
    unsigned long long z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<unsigned>((z ^ (z >> 31)) % n);
  }

 private:
  unsigned long long state_;
};

struct Plan {
  int load, unload, read_ms;
};

Plan PlanFor(int run) {
  return {run % 4 == 3 ? kFailingStatuses[(run / 4) % kFailing] : 1,
          run % 3 == 2 ? kFailingStatuses[(run / 3) % kFailing] : 1, run % 2 == 1 ? 300 : 0};
}

std::string ScriptFor(const Plan& plan) {
  return "load " + std::to_string(plan.load) + "\nunload " + std::to_string(plan.unload) + "\n" +
         MixedTempScript(40, plan.read_ms);
}

}  // namespace

int SoakRandomClose(const Args& args) {
  const int runs = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  const unsigned seed = static_cast<unsigned>(std::wcstoul(args[1].c_str(), nullptr, 10));
  const std::wstring dir = args[2];
  Checks checks;
  Random random(seed);
  for (int run = 0; run < runs; ++run) {
    const Plan plan = PlanFor(run);
    const std::string name =
        "run " + std::to_string(run + 1) + " (open " + std::to_string(plan.load) + ", release " +
        std::to_string(plan.unload) + ", reads " + std::to_string(plan.read_ms) + " ms)";
    // Only a failure is worth a line of its own; each run ends with one.
    auto fail = [&](const std::string& what) { checks.Expect(false, name + ": " + what); };
    const bool opened = plan.load == 1;
    auto started = Start(Thermometer(dir, ScriptFor(plan), opened ? L"load Ok" : L"load false"),
                         [&](bool ok, const std::string& step) {
                           if (!ok) fail(step);
                           return ok;
                         });
    if (!started) continue;  // failed, and said so
    test_support::ChildProcess& child = started->child;
    HWND form = started->window;

    // The moment to close: a random point in the period after one of the
    // first ticks (or after the window showed, when there are none).
    const std::size_t tick = 1 + random.Below(3);
    const double offset = random.Below(1000 + static_cast<unsigned>(plan.read_ms));
    double anchor = test_support::NowMs();
    if (opened) {
      std::optional<double> at;
      test_support::WaitUntil(
          [&] {
            const auto reads = test_support::CallsNamed(test_support::ReadFakeLog(dir), "get_temp");
            if (reads.size() >= tick) at = reads[tick - 1].ms;
            return at.has_value();
          },
          tick * 1500.0 + 3000, 5);
      if (!at) {
        fail("ticks");
        continue;
      }
      anchor = *at;
    }
    const double left = anchor + offset - test_support::NowMs();
    if (left > 0) Sleep(static_cast<DWORD>(left));
    test_support::PostClose(form);

    const bool released_title = TitleSeenBeforeExit(child, form, L"un load Ok", 15000);
    const auto code = child.WaitExit(1000);
    const auto calls = test_support::ReadFakeLog(dir);
    const ReleaseCheck release = CheckRelease(calls);
    const std::size_t reads = test_support::CallsNamed(calls, "get_temp").size();
    const bool ok = code == 0u && release.unloads == 1 && release.calls_after_unload == 0 &&
                    (opened || reads == 0) && released_title == (plan.unload == 1);
    const std::string when = opened ? Fixed(offset, 0) + " ms after tick " + std::to_string(tick)
                                    : Fixed(offset, 0) + " ms after the window showed";
    checks.Expect(
        ok,
        name + ", closed " + when + ": exit 0, one release, no call after it, title as released",
        "exit " + (code ? std::to_string(*code) : std::string("none")) + ", " +
            std::to_string(release.unloads) + " releases, " +
            std::to_string(release.calls_after_unload) + " calls after, " + std::to_string(reads) +
            " reads, title " + (released_title ? "\"un load Ok\"" : "not \"un load Ok\""));
  }
  return checks.ExitCode();
}

}  // namespace bench
