#include "loop_steps.h"

#include <algorithm>

#include "clock.h"
#include "layout_steps.h"
#include "steps.h"
#include "system_frame.h"
#include "user_separator.h"

namespace probe {
using namespace test_support;
namespace {

int CountBefore(const std::vector<std::string>& words, const std::string& unit) {
  const auto at = std::find(words.begin(), words.end(), unit);
  return at == words.begin() || at == words.end() ? 0
                                                  : static_cast<int>(ParseNumber(*(at - 1), 10));
}

std::string WordAfter(const std::vector<std::string>& words, const std::string& key) {
  const auto at = std::find(words.begin(), words.end(), key);
  return at == words.end() || at + 1 == words.end() ? std::string() : *(at + 1);
}

// Waits for the first loop of `call` that has ended.
Loop WaitLoopEnd(Session& s, const std::string& call, double timeout_ms) {
  Loop loop;
  const bool ended = WaitUntil(
      [&] {
        for (const auto& l : LoopsIn(s.Calls(), call)) {
          if (l.end > 0) {
            loop = l;
            return true;
          }
        }
        return false;
      },
      timeout_ms, 5);
  s.report.Require(ended, call + "'s message loop ends");
  return loop;
}

// Resizes the window while a get_temp runs its message loop: its size
// report, the resize rule and the label's paint run there. The loop, as the
// fake logged it.
Loop ResizeInsideAReadsLoop(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  s.report.Require(WaitUntil([&] { return !LoopsIn(s.Calls(), "get_temp").empty(); }, 4000, 5),
                   "a get_temp starts its message loop");
  ResizeClient(s, StoredClient(s.ppi()).cx, Scaled(150, s.ppi()));
  const double resized = NowMs();
  const Loop read = WaitLoopEnd(s, "get_temp", 5000);
  s.report.Expect(read.end > resized, "the resize ran inside the get_temp's loop",
                  Ms(read.end - resized) + " before its end");
  return read;
}

}  // namespace

std::vector<Loop> LoopsIn(const std::vector<Call>& log, const std::string& call) {
  std::vector<Loop> loops;
  for (const auto& line : log) {
    if (line.name != "pump" || line.args.empty() || line.args[0] != call || line.answer.empty())
      continue;
    if (line.answer[0] == "begin") {
      loops.emplace_back();
      loops.back().call = call;
      loops.back().begin = line.ms;
      loops.back().control = WordAfter(line.answer, "cw");
      loops.back().mxcsr = WordAfter(line.answer, "mxcsr");
    } else if (line.answer[0] == "end" && !loops.empty()) {
      loops.back().end = line.ms;
      loops.back().ticks = CountBefore(line.answer, "ticks");
      loops.back().quits = CountBefore(line.answer, "quits");
      loops.back().kept = CountBefore(line.answer, "kept");
      loops.back().lost = CountBefore(line.answer, "lost");
    }
  }
  return loops;
}

void ExpectNoCallInsideALoop(Session& s, const std::vector<Call>& log) {
  const bool loops =
      std::any_of(log.begin(), log.end(), [](const Call& line) { return line.name == "pump"; });
  if (!loops) return;
  std::string running;  // the call whose loop is running, if any
  std::string inside;
  for (const auto& line : log) {
    if (line.name == "pump" && !line.args.empty() && !line.answer.empty())
      running = line.answer[0] == "begin" ? line.args[0] : "";
    else if (IsSensorCall(line) && !running.empty() && inside.empty())
      inside = line.line + " (inside " + running + ")";
  }
  s.report.Expect(inside.empty(), "no sensor call runs inside another call's message loop", inside);
}

void CloseDuringLoopingRead(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  s.report.Require(WaitUntil([&] { return !LoopsIn(s.Calls(), "get_temp").empty(); }, 4000, 5),
                   "a get_temp starts its message loop");
  const double closed = s.Close();
  const Loop read = WaitLoopEnd(s, "get_temp", 5000);
  s.report.Expect(read.begin < closed && read.end > closed,
                  "the close reaches the window while the get_temp's loop runs");
  s.report.Require(s.WaitCalls("unload_kelvra", 1, 5000), "the close calls unload_kelvra");
  const double unloaded = s.Calls("unload_kelvra")[0].ms;
  s.report.Expect(unloaded >= read.end, "unload_kelvra starts after that get_temp has returned",
                  Ms(unloaded - read.end) + " after its loop ended");
  ExpectPauseFrom(s, unloaded, unloaded, L"un load Ok");
}

void HandlersInLoopingRead(Session& s) {
  const Loop read = ResizeInsideAReadsLoop(s);
  s.report.Expect(
      read.control == "0x007F" && read.mxcsr == "0x9FC0",
      "the loop ran in the library's own state (the fake's log: cw 0x007F mxcsr 0x9FC0)",
      "cw " + read.control + " mxcsr " + read.mxcsr);
  s.report.Expect(read.lost == 0 && read.kept > 1,
                  "the library found its own state back after every message it handed on",
                  std::to_string(read.kept) + " kept, " + std::to_string(read.lost) + " lost");
  CloseAndExpectExit(s);
  // The program's own: every exception masked, round to nearest, no flush-to-zero.
  ExpectActed(s, "mxcsr", {"load_kelvra", "get_temp", "unload_kelvra"}, "found 0x1F80");
}

void HandlersInMmxLoop(Session& s) {
  const Loop read = ResizeInsideAReadsLoop(s);
  // Not asserted: the system's own code runs in the library's state, and
  // uses the x87 unit too (under Wine a window the library makes itself in
  // MMX state loses it), so no program keeps that state for the loop; the
  // unit tests prove that our handlers give the library its registers back.
  s.report.Note("the loop found its state " + std::to_string(read.kept) + " times, lost it " +
                std::to_string(read.lost) + " times");
  WaitForText(s, Shown(235));
  ExpectLabelLooks(s, Shown(235));
  CloseAndExpectExit(s);
}

void SessionEndInLoopingRead(Session& s, const std::function<bool()>& end) {
  StartAndExpectTitle(s, L"load Ok");
  s.report.Require(WaitUntil([&] { return !LoopsIn(s.Calls(), "get_temp").empty(); }, 4000, 5),
                   "a get_temp starts its message loop");
  const double asked = NowMs();
  s.report.Expect(end(), "the program holds the end of the session back while the read runs");
  const Loop read = WaitLoopEnd(s, "get_temp", 5000);
  s.report.Expect(read.end > asked, "the end of the session came inside the get_temp's loop",
                  Ms(read.end - asked) + " before its end");
  // Windows told the program at once that the session goes on (WM_ENDSESSION
  // saying no, after its refusal): it reads on, and releases at the close.
  const bool next = WaitUntil(
      [&] {
        const auto loops = LoopsIn(s.Calls(), "get_temp");
        return loops.size() >= 2 && loops[1].end > 0;
      },
      5000, 5);
  s.report.Require(next, "the next get_temp runs after the call: the program goes on");
  s.report.Expect(s.Calls("unload_kelvra").empty(), "no release before the user's close",
                  s.Calls("unload_kelvra").empty() ? "" : s.Calls("unload_kelvra")[0].line);
  s.report.Expect(s.Title() == L"load Ok", "the title still reads \"load Ok\"", Quoted(s.Title()));
  CloseThroughPause(s, L"un load Ok", false);
  s.report.Expect(s.Calls("unload_kelvra").size() == 1, "unload_kelvra was called once");
}

void CloseWithLoopingRelease(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  s.report.Require(s.WaitCalls("get_temp", 1, 4000), "the poll has taken a reading");
  s.Close();
  const Loop release = WaitLoopEnd(s, "unload_kelvra", 8000);
  s.report.Expect(release.ticks >= 1, "ticks reach the release's message loop",
                  std::to_string(release.ticks) + " ticks");
  const auto reads = s.Calls("get_temp");
  const auto during = std::count_if(reads.begin(), reads.end(), [&](const Call& read) {
    return read.ms >= release.begin && read.ms <= release.end;
  });
  s.report.Expect(during == 0, "no get_temp during the release", std::to_string(during) + " calls");
  ExpectPauseFrom(s, release.end, release.end, L"un load Ok");
}

}  // namespace probe
