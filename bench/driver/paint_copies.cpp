// Paint copies: the label's paint reaches its window in one copy. Under
// Wine's relay trace of the calls that draw, each WM_PAINT of the label,
// from its BeginPaint to its EndPaint, must copy onto the DC BeginPaint gave
// exactly once (BitBlt, the program's own or buffered paint's) and draw
// nothing else on it (no FillRect, PatBlt, DrawText or ExtTextOut): any state
// between the background and the text would reach the screen. Each resize
// still paints the label once, and each paint takes the road asked for.
// Through resizes and ticks that change the text, on one road of two:
//
//   buffered  as the system has it: buffered paint from uxtheme.dll
//   memory    the program's own memory DC, as on XP: bench/relay-test.sh
//             keeps uxtheme.dll from loading (WINEDLLOVERRIDES)
//
// Wine traces a relayed call only for the functions in the prefix's
// RelayInclude: bench/relay-test.sh sets it (bench/CMakeLists.txt).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "commands.h"
#include "desktop.h"
#include "fake_log.h"
#include "programs.h"
#include "report.h"
#include "trace_tail.h"

namespace bench {
namespace {

constexpr int kResizes = 20;
constexpr int kTicksAfter = 3;  // the resizes', each with a new text

// The calls that put pixels on a DC, as the relay trace names them; the
// first argument of each is the DC.
constexpr const char* kCopies[] = {"gdi32.BitBlt("};
constexpr const char* kDraws[] = {"user32.FillRect(",    "gdi32.PatBlt(",      "user32.DrawTextW(",
                                  "user32.DrawTextExW(", "gdi32.ExtTextOutW(", "gdi32.StretchBlt(",
                                  "gdi32.TextOutW("};

std::string Hex8(const void* handle) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx",
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle)));
  return text;
}

bool Has(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// A relayed call of one of `names` whose first argument is `dc`.
template <std::size_t N>
bool CallOn(const std::string& line, const char* const (&names)[N], const std::string& dc) {
  for (const char* name : names)
    if (Has(line, std::string(":Call ") + name + dc + ",")) return true;
  return false;
}

struct Paint {
  int copies = 0;
  int draws = 0;
  bool buffered = false;  // through BeginBufferedPaint on the DC
};

// The label's paints in the program's lines of the trace, and the paints of
// each stretch between "paint-copies: resize begins" and "... ends".
struct Seen {
  std::vector<Paint> paints;
  std::vector<int> paints_per_resize;
};

Seen ReadPaints(const std::vector<std::string>& lines, DWORD tid, HWND label) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04lx:", static_cast<unsigned long>(tid));
  const std::string begin = ":Call user32.BeginPaint(" + Hex8(label) + ",",
                    end = ":Call user32.EndPaint(" + Hex8(label) + ",";
  Seen seen;
  bool beginning = false, painting = false, resizing = false;
  std::string dc;
  for (const std::string& line : lines) {
    if (Has(line, "paint-copies: resize begins")) {
      resizing = true;
      seen.paints_per_resize.push_back(0);
    }
    if (Has(line, "paint-copies: resize ends")) resizing = false;
    if (line.rfind(prefix, 0) != 0) continue;
    if (Has(line, begin)) {
      beginning = true;
    } else if (beginning && Has(line, ":Ret  user32.BeginPaint() retval=")) {
      const std::size_t at = line.find("retval=") + 7;
      dc = line.substr(at, 8);
      beginning = false;
      painting = true;
      seen.paints.push_back({});
      if (resizing) ++seen.paints_per_resize.back();
    } else if (painting && Has(line, end)) {
      painting = false;
    } else if (painting) {
      seen.paints.back().copies += CallOn(line, kCopies, dc);
      seen.paints.back().draws += CallOn(line, kDraws, dc);
      if (Has(line, ":Call uxtheme.BeginBufferedPaint(" + dc + ","))
        seen.paints.back().buffered = true;
    }
  }
  return seen;
}

}  // namespace

int PaintCopies(const Args& args) {
  const std::wstring trace_path = args[0], dir = args[1], road = args[2];
  Checks checks;
  if (!checks.Expect(road == L"buffered" || road == L"memory", "the road is buffered or memory"))
    return checks.ExitCode();
  std::string script;
  for (int i = 0; i < 60; ++i) script += "temp 1 " + std::to_string(215 + i) + " 0\n";
  auto started = Start(Thermometer(dir, script), Checked(checks), {.winedebug = L"-all,+relay"});
  if (!started) return 1;
  test_support::ChildProcess& child = started->child;
  HWND form = started->window;
  const HWND label = test_support::LabelOf(form);
  if (!checks.Expect(label != nullptr, "the program's label is found")) return 1;
  MovePointerAway();

  for (int i = 0; i < kResizes; ++i) {
    MarkTrace("paint-copies", "resize begins");
    const bool resized = ResizeAndRepaint(form, i);
    MarkTrace("paint-copies", "resize ends");
    if (!checks.Expect(resized, "the program takes resize " + std::to_string(i + 1))) break;
  }
  const auto reads = [&] {
    return test_support::CallsNamed(test_support::ReadFakeLog(dir), "get_temp").size();
  };
  const std::size_t before = reads();
  checks.Expect(
      test_support::WaitUntil([&] { return reads() >= before + kTicksAfter; }, 10000, 10) &&
          test_support::WaitUntil([&] { return !test_support::PaintPending(form); }, 1000, 5),
      "the program reads " + std::to_string(kTicksAfter) + " times more and paints");
  test_support::PostClose(form);
  checks.Expect(child.WaitExit(15000) == 0u, "the program ends with exit code 0 when closed");

  TraceTail trace(trace_path);
  const Seen seen = ReadPaints(trace.NewLines(), child.tid(), label);
  int one_copy = 0, drawn_on = 0, buffered = 0;
  for (const Paint& paint : seen.paints) {
    one_copy += paint.copies == 1;
    drawn_on += paint.draws > 0;
    buffered += paint.buffered;
  }
  const int paints = static_cast<int>(seen.paints.size());
  Result("paint_copies.paints", paints, 0);
  checks.Expect(paints >= kResizes + kTicksAfter, "the label's paints are in the trace",
                std::to_string(paints) + " paints");
  checks.Expect(one_copy == paints, "each paint copies onto the label's DC once",
                std::to_string(paints - one_copy) + " of " + std::to_string(paints) + " did not");
  checks.Expect(drawn_on == 0, "no paint draws straight onto the label's DC",
                std::to_string(drawn_on) + " of " + std::to_string(paints) + " did");
  checks.Expect(buffered == (road == L"buffered" ? paints : 0),
                road == L"buffered" ? "each paint is buffered paint's"
                                    : "no paint is buffered paint's: the memory DC's road",
                std::to_string(buffered) + " of " + std::to_string(paints) + " are");
  int not_one = 0;
  for (int n : seen.paints_per_resize) not_one += n != 1;
  checks.Expect(static_cast<int>(seen.paints_per_resize.size()) == kResizes && not_one == 0,
                "each resize paints the label once",
                std::to_string(not_one) + " of " + std::to_string(seen.paints_per_resize.size()) +
                    " did not");
  return checks.ExitCode();
}

}  // namespace bench
