// A get_temp that takes 5 s: the window freezes for that long (the program
// has one thread), then carries on with its next tick a period later. A close
// asked during a second slow read runs once that read returns, and no
// reading follows the release.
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

constexpr double kSlowReadMs = 5000;
constexpr char kScript[] =
    "temp 1 231 0\n"
    "temp 1 232 5000\n"
    "temp 1 233 0\n"
    "temp 1 234 0\n"
    "temp 1 235 5000\n"
    "temp 1 236 0\n";

std::optional<test_support::Call> WaitGetTemp(const std::wstring& dir, std::size_t number,
                                              double timeout_ms) {
  std::optional<test_support::Call> found;
  test_support::WaitUntil(
      [&] {
        const auto calls = test_support::CallsNamed(test_support::ReadFakeLog(dir), "get_temp");
        if (calls.size() >= number) found = calls[number - 1];
        return found.has_value();
      },
      timeout_ms, 5);
  return found;
}

void SleepUntil(double ms) {
  const double left = ms - test_support::NowMs();
  if (left > 0) Sleep(static_cast<DWORD>(left));
}

}  // namespace

int SoakSlowRead(const Args& args) {
  const std::wstring dir = args[0];
  Checks checks;
  auto started = Start(Thermometer(dir, kScript), Checked(checks));
  if (!started) return 1;
  test_support::ChildProcess& child = started->child;
  HWND form = started->window;

  // The first slow read: frozen for its length, then back.
  const auto second = WaitGetTemp(dir, 2, 5000);
  if (!checks.Expect(second.has_value(), "the second tick reads")) return 1;
  const double returns_at = second->ms + kSlowReadMs;
  SleepUntil(second->ms + 300);
  checks.Expect(!test_support::Responds(form, 1000), "frozen while the read lasts (at 0.3 s)");
  SleepUntil(second->ms + 4300);
  checks.Expect(!test_support::Responds(form, 300), "still frozen at 4.3 s");
  double back_at = 0;
  test_support::WaitUntil(
      [&] {
        if (!test_support::Responds(form, 100)) return false;
        back_at = test_support::NowMs();
        return true;
      },
      kSlowReadMs + 5000, 0);
  checks.Expect(back_at >= returns_at - 100 && back_at <= returns_at + 600,
                "answers again once the read returns",
                "frozen for " + Fixed(back_at - second->ms, 0) + " ms");
  checks.Expect(test_support::LabelText(form, 1000) == L"23.2",
                "then shows the slow read's reading");
  const auto third = WaitGetTemp(dir, 3, 5000);
  const double gap = third ? third->ms - returns_at : -1;
  checks.Expect(third && gap >= 900 && gap <= 1300, "the next tick comes a period later",
                Fixed(gap, 0) + " ms after the read returned");
  test_support::WaitUntil([&] { return test_support::LabelText(form, 1000) == L"23.3"; }, 2000);
  checks.Expect(test_support::LabelText(form, 1000) == L"23.3", "and carries on with its reading");

  // The second slow read, with a close asked in the middle of it.
  const auto fifth = WaitGetTemp(dir, 5, 10000);
  if (!checks.Expect(fifth.has_value(), "the fifth tick reads")) return 1;
  SleepUntil(fifth->ms + 1000);
  test_support::PostClose(form);
  const double closed_at = test_support::NowMs();
  const bool titled = TitleSeenBeforeExit(child, form, L"un load Ok", kSlowReadMs + 10000);
  const auto code = child.WaitExit(1000);
  checks.Expect(code == 0u, "exit code 0");
  checks.Expect(titled, "the title says \"un load Ok\" before the program ends");

  const auto calls = test_support::ReadFakeLog(dir);
  const auto unloads = test_support::CallsNamed(calls, "unload_kelvra");
  const ReleaseCheck release = CheckRelease(calls);
  const double read_returned = fifth->ms + kSlowReadMs;
  checks.Expect(unloads.size() == 1, "one release", std::to_string(unloads.size()));
  if (!unloads.empty()) {
    checks.Expect(unloads[0].ms >= read_returned - 5 && unloads[0].ms <= read_returned + 500,
                  "the release runs once the read returns",
                  Fixed(unloads[0].ms - closed_at, 0) + " ms after the close was asked, " +
                      Fixed(unloads[0].ms - read_returned, 0) + " ms after the read returned");
    checks.Expect(child.exited_at_ms() - unloads[0].ms >= 1900,
                  "the program ends after its close pause",
                  Fixed(child.exited_at_ms() - unloads[0].ms, 0) + " ms after the release");
  }
  checks.Expect(release.calls_after_unload == 0, "no call after the release",
                std::to_string(release.calls_after_unload));
  checks.Expect(test_support::CallsNamed(calls, "get_temp").size() == 5,
                "no reading after the one the close waited for",
                std::to_string(test_support::CallsNamed(calls, "get_temp").size()) + " reads");
  return checks.ExitCode();
}

}  // namespace bench
