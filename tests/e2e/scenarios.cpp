#include "scenarios.h"

#include <cstdio>

#include "clock.h"
#include "desktop.h"
#include "steps.h"

namespace probe {
namespace {

const RegistryValue kCommaSeparator{L"Control Panel\\International", L"sDecimal", L","};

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
      {.name = "fault_in_tick",
       .script = "temp fault\n",
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             DismissErrorBox(s, L"Access violation", 5000);
             s.report.Require(s.program().Running(), "the program keeps running after the box");
             s.report.Expect(s.Title() == L"load Ok", "the title still reads \"load Ok\"",
                             Quoted(s.Title()));
             ExpectNoReadFor(s, 2500);
             s.report.Expect(s.Calls("get_temp").size() == 1, "get_temp was called once");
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
      {.name = "comma",
       .script = "temp 1 235 0\n",
       .registry = {kCommaSeparator},
       .steps =
           [](Session& s) {
             StartAndExpectTitle(s, L"load Ok");
             ExpectLabelTexts(s, {L"Label1", L"23,5"}, 4000);
             CloseAndExpectExit(s);
           }},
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
  return table;
}

}  // namespace

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> table = MakeTable();
  return table;
}

}  // namespace probe
