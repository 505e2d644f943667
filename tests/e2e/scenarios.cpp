#include "scenarios.h"

#include <cstdio>

#include "clock.h"
#include "desktop.h"
#include "layout_steps.h"
#include "loop_steps.h"
#include "screen_steps.h"
#include "steps.h"

namespace probe {
using namespace watch;  // the shared test support
namespace {

const RegistryValue kCommaSeparator{L"Control Panel\\International", L"sDecimal", L","};
const RegistryValue kHighDensity{L"Control Panel\\Desktop", L"LogPixels", DWORD{144}};

// An open that fails keeps "Label1" up for good; an open that works shows "23.5".
constexpr char kLabelStays[] = "load 0\nunload 1\n";
constexpr char kFixedReading[] = "load 1\nunload 1\ntemp 1 235 0\n";
constexpr int kStoredCharHeight = 19;  // the label's stored font: 14 pt at 96 ppi

// A fault in the first tick is shown, the window carries on, and the poll stops.
void ExpectFaultInTickShown(Session& s, const std::wstring& text) {
  StartAndExpectTitle(s, L"load Ok");
  DismissErrorBox(s, text, 5000);
  s.report.Require(s.program().Running(), "the program keeps running after the box");
  s.report.Expect(s.Title() == L"load Ok", "the title still reads \"load Ok\"", Quoted(s.Title()));
  ExpectNoReadFor(s, 2500);
  s.report.Expect(s.Calls("get_temp").size() == 1, "get_temp was called once");
}

// Readings the library leaves the x87 in another state for: the text follows the rule.
void ExpectReadingsDespiteFpu(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  ExpectLabelTexts(s, {L"Label1", L"0.1", L"6553.5", L"23.5"}, 6000);
  CloseThroughPause(s, L"un load Ok", false);
}

// A library with a careless habit on every call: the readings are exact,
// nothing is shown in an error box, and the close runs as it should.
void ExpectReadingsDespiteHabit(Session& s, const std::vector<std::wstring>& texts) {
  StartAndExpectTitle(s, L"load Ok");
  ExpectLabelTexts(s, texts, 6000);
  // The poll goes on, and the same answer shows the same text.
  const size_t reads = texts.size() + 1;
  s.report.Expect(s.WaitCalls("get_temp", reads, 3000),
                  "the poll goes on to read " + std::to_string(reads) + " times");
  const auto label = s.Label();
  s.report.Expect(label == texts.back(), "the label still reads " + Quoted(texts.back()),
                  label ? Quoted(*label) : "no answer");
  s.report.Expect(FindErrorBox(s.program().pid()) == nullptr, "no error box");
  CloseThroughPause(s, L"un load Ok", false);
}

// Windows ends the session while the program polls, or in the pause of the
// user's close: the close sequence runs once, in full, and wineboot finishes.
void ExpectSessionEnd(Session& s, bool user_closes_first) {
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, L"23.5");
  std::optional<ChildProcess> wineboot;
  ExpectPauseAfter(
      s,
      [&] {
        const double begun = user_closes_first ? s.Close() : NowMs();
        if (user_closes_first) s.WaitCalls("unload_kelvra", 1, 3000);
        wineboot = EndWindowsSession(s);
        return begun;
      },
      L"un load Ok", true);
  const auto code = wineboot->WaitExit(10000);
  s.report.Expect(code == 0u, "wineboot --end-session finishes",
                  code ? "exit code " + std::to_string(*code) : "still running");
}

std::vector<Scenario> MakeTable() {
  std::vector<Scenario> table = {
      {.name = "open_ok",
       .script = "load 1\nunload 1\ntemp 1 235 0\n",
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             ExpectFirstReading(s, L"23.5");
             CloseThroughPause(s, L"un load Ok", true);
           }},
      {.name = "release_fails",
       .script = "load 1\nunload 0\n",
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             CloseThroughPause(s, L"load Ok", false);
           }},
      {.name = "close_at_once",
       .script = "load 1\nunload 1\n",
       .steps =
           [](Session& s) {
             s.Start();
             s.WaitForm(15000, 1);
             CloseAndExpectExit(s);
             s.report.Expect(s.Calls("get_temp").empty(), "no get_temp call");
           }},
      {.name = "missing_dll",
       .script = "",
       .without_library = true,
       .steps =
           [](Session& s) {
             s.Start();
             HWND window = nullptr;
             WaitUntil(
                 [&] { return (window = FindForm(s.program().pid())) || !s.program().Running(); },
                 15000, 5);
             s.report.Expect(window == nullptr, "no TForm1 window appears");
             const auto code = s.WaitExit(15000);
             s.report.Require(code.has_value(), "the program ends by itself");
             char seen[16];
             std::snprintf(seen, sizeof seen, "0x%08lX", *code);
             s.report.Expect(*code != 0, "the exit code is not 0", seen);
           }},
      {.name = "unpacked",
       .own_library = true,
       .steps =
           [](Session& s) {
             // The release as a user unpacks it, with the stand-in sensor library.
             StartAndExpectTitle(s, L"load Ok");
             std::optional<std::wstring> label;
             const bool read = WaitUntil(
                 [&] {
                   label = s.Label();
                   return label && !label->empty() && *label != L"Label1" &&
                          label->find_first_not_of(L"0123456789.") == std::wstring::npos;
                 },
                 5000, 20);
             s.report.Expect(read, "a reading replaces \"Label1\"",
                             label ? Utf8(*label) : std::string("no answer"));
             CloseAndExpectExit(s);
           }},
      {.name = "readings",
       .script = "temp 1 235 0\ntemp 1 240 0\ntemp 1 5 0\n",
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             ExpectLabelTexts(s, {L"Label1", L"23.5", L"24", L"0.5"}, 6000);
             ExpectReadSpacing(s, 5, 900, 1200);
             CloseAndExpectExit(s);
           }},
      {.name = "failed_tick",
       .script = "temp 1 235 0\ntemp 0 999 0\ntemp 1 241 0\n",
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             // A failed read writes 999 into the variable: it must never show.
             ExpectLabelTexts(s, {L"Label1", L"23.5", L"24.1"}, 6000);
             const auto reads = s.Calls("get_temp");
             s.report.Expect(reads.size() >= 3 && reads[1].answer.at(0) == "0",
                             "the second read failed and the third came after it");
             CloseAndExpectExit(s);
           }},
      {.name = "slow_read",
       .script = "temp 1 235 300\n",
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             ExpectReadSpacing(s, 4, 1200, 1500);
             CloseAndExpectExit(s);
           }},
      {.name = "fault_in_open",
       .script = "load fault\n",
       .steps =
           [](Session& s) {
             s.Start();
             DismissErrorBox(s, L"Access violation", 15000);
             s.WaitForm(5000);
             s.report.Note("title after the fault: " + Quoted(s.Title()));
             ExpectNoReadFor(s, 2500);
             CloseAndExpectExit(s);
           }},
      {.name = "fault_in_unload",
       .script = "unload fault\n",
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             s.Close();
             const double pressed = DismissErrorBox(s, L"Access violation", 5000);
             const bool changed = WaitUntil([&] { return s.Title() != L"load Ok"; }, 1500, 20);
             s.report.Expect(!changed, "the title stays \"load Ok\" into the pause",
                             Quoted(s.Title()));
             ExpectExitAfter(s, pressed, 1900, 3500);
           }},
      {.name = "close_in_looping_read",
       .script = "temp 1 235 0\ntemp_pump 1500\n",
       .steps = CloseDuringLoopingRead},
      {.name = "looping_release",
       .script = "temp 1 235 0\nunload_pump 2500\n",
       .steps = CloseWithLoopingRelease},
      {.name = "session_end",
       .script = kFixedReading,
       .steps = [](Session& s) { ExpectSessionEnd(s, false); }},
      {.name = "session_end_after_close",
       .script = kFixedReading,
       .steps = [](Session& s) { ExpectSessionEnd(s, true); }},
      {.name = "cdecl",
       .script = "load 1\nunload 1\ntemp 1 235 0\n",
       .steps =
           [](Session& s) {
             // The run folder holds the __cdecl build of the fake.
             StartAndExpectTitle(s, L"load Ok");
             ExpectFirstReading(s, L"23.5");
             ExpectReadSpacing(s, 2, 900, 1200);
             CloseThroughPause(s, L"un load Ok", true);
           }},
      {.name = "single_precision",
       .script = "fpu 0x007F\ntemp 1 1 0\ntemp 1 65535 0\ntemp 1 235 0\n",
       .steps = ExpectReadingsDespiteFpu},
      {.name = "fpu_unmasked",
       // Extended precision but every exception unmasked, a division by zero pending.
       .script = "fpu 0x0340\ntemp 1 1 0\ntemp 1 65535 0\ntemp 1 235 0\n",
       .steps = ExpectReadingsDespiteFpu},
      {.name = "stack_overflow_twice",
       .script = "temp fault stack\nunload fault stack\n",
       .steps =
           [](Session& s) {
             // The second overflow, in the release, is caught as the first was.
             ExpectFaultInTickShown(s, L"Stack overflow");
             s.Close();
             const double pressed = DismissErrorBox(s, L"Stack overflow", 5000);
             ExpectExitAfter(s, pressed, 1900, 3500);
           }},
      {.name = "comma",
       .script = "temp 1 235 0\n",
       .registry = {kCommaSeparator},
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             ExpectLabelTexts(s, {L"Label1", L"23,5"}, 4000);
             CloseAndExpectExit(s);
           }},
      {.name = "first_show",
       .script = kLabelStays,
       .steps =
           [](Session& s) {
             s.Start();
             s.WaitForm(15000, 1);
             ExpectFirstShowAtRuleSize(s, L"Label1", kStoredCharHeight);
             ExpectWindowGeometry(s, {192, 107}, {157, 75});
             CloseAndExpectExit(s);
           }},
      {.name = "text_placement",
       .script = kFixedReading,
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             WaitForText(s, L"23.5");
             ExpectTopCentredOnFace(s, ExpectLabelAtRuleSize(s, L"23.5", ""));
             CloseAndExpectExit(s);
           }},
      {.name = "taller",
       .script = kLabelStays,
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load false");
             const LabelShot before = ExpectLabelAtRuleSize(s, L"Label1", "start");
             ResizeClient(s, 157, 150);
             ExpectGlyphHeight(s, ExpectLabelAtRuleSize(s, L"Label1", ""), before, true);
             CloseAndExpectExit(s);
           }},
      {.name = "wider",
       .script = kLabelStays,
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load false");
             const LabelShot before = ExpectLabelAtRuleSize(s, L"Label1", "start");
             ResizeClient(s, 400, 75);
             const LabelShot after = ExpectLabelAtRuleSize(s, L"Label1", "");
             ExpectGlyphHeight(s, after, before, false);
             ExpectTopCentredOnFace(s, after);
             CloseAndExpectExit(s);
           }},
      {.name = "narrower",
       .script = kLabelStays,
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load false");
             ResizeClient(s, 120, 75);
             ExpectCutAtBothEdges(s, ExpectLabelAtRuleSize(s, L"Label1", ""), L"Label1");
             CloseAndExpectExit(s);
           }},
      {.name = "dpi144",
       .script = kFixedReading,
       .registry = {kHighDensity},
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             WaitForText(s, L"23.5");
             ExpectLabelAtRuleSize(s, L"23.5", "", 144);
             // 157x75 scaled by 144/96; the position is not scaled.
             ExpectWindowGeometry(s, {192, 107}, {236, 113});
             CloseAndExpectExit(s);
           }},
      {.name = "dpi_change", .script = kFixedReading, .steps = DensityThereAndBack},
      {.name = "dpi_in_looping_read",
       .script = "temp 1 235 0\ntemp_pump 1500\n",
       .steps = DensityInLoopingRead},
      {.name = "dpi_in_close_pause", .script = kFixedReading, .steps = DensityInClosePause},
      {.name = "new_colours", .script = kFixedReading, .steps = NewSystemColours},
  };
  for (int status : {0, 2, 255}) {
    // One row for each kind of failed open: zero, small, the top of the byte.
    table.push_back({.name = "open_fails_" + std::to_string(status),
                     .script = "load " + std::to_string(status) + "\nunload 1\n",
                     .steps = [](Session& s) {
                       StartAndExpectTitle(s, L"load false");
                       ExpectNoReadFor(s, 2500);
                       s.report.Expect(s.Label() == L"Label1", "the label still reads \"Label1\"");
                       CloseAndExpectExit(s);
                     }});
  }
  const struct {
    const char* name;
    const char* script;
    const wchar_t* text;
  } tick_faults[] = {
      {"fault_in_tick", "temp fault\n", L"Access violation"},
      {"privileged_in_tick", "temp fault privileged\n", L"Privileged instruction"},
      {"divzero_in_tick", "temp fault divzero\n", L"Division by zero"},
  };
  // Habits of real libraries, each in both conventions (the _cdecl rows run
  // with the __cdecl build of the fake): readings 1, 65535 and 235 show
  // whether the x87 still computes in 80 bits, and the registers whether the
  // program survives at all.
  constexpr char kThreeReadings[] = "temp 1 1 0\ntemp 1 65535 0\ntemp 1 235 0\n";
  const std::vector<std::wstring> kThreeTexts = {L"Label1", L"0.1", L"6553.5", L"23.5"};
  const struct {
    const char* name;
    std::string script;
    std::vector<std::wstring> texts;
    bool cdecl_too;
  } habits[] = {
      {"registers_changed", std::string("regs\n") + kThreeReadings, kThreeTexts, true},
      {"ebp_changed", std::string("regs ebp\n") + kThreeReadings, kThreeTexts, true},
      {"mmx_left", std::string("x87 mmx\n") + kThreeReadings, kThreeTexts, true},
      {"x87_3_left", std::string("x87 3\n") + kThreeReadings, kThreeTexts, false},
      {"x87_8_left", std::string("x87 8\n") + kThreeReadings, kThreeTexts, true},
      // Only the first 16 bits are the reading: 0x1FFFF shows as 65535.
      {"writes_32_bits", "temp_width 32\ntemp 1 1 0\ntemp 1 0x1FFFF 0\ntemp 1 235 0\n", kThreeTexts,
       true},
      {"writes_64_bits",
       "temp_width 64\ntemp 1 0xFFFFFFFF00000001 0\ntemp 1 0x100000000FFFF 0\ntemp 1 235 0\n",
       kThreeTexts, true},
      {"writes_nothing", "temp_width 0\ntemp 1 235 0\n", {L"Label1", L"0"}, true},
  };
  for (const auto& habit : habits) {
    const auto steps = [texts = habit.texts](Session& s) { ExpectReadingsDespiteHabit(s, texts); };
    table.push_back({.name = habit.name, .script = habit.script, .steps = steps});
    if (habit.cdecl_too)
      table.push_back(
          {.name = std::string(habit.name) + "_cdecl", .script = habit.script, .steps = steps});
  }
  for (const auto& fault : tick_faults) {
    table.push_back({.name = fault.name,
                     .script = fault.script,
                     .steps = [text = std::wstring(fault.text)](Session& s) {
                       ExpectFaultInTickShown(s, text);
                       CloseAndExpectExit(s);
                     }});
  }
  return table;
}

}  // namespace

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> table = MakeTable();
  return table;
}

}  // namespace probe
