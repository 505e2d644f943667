#include "steps.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "app/sensor_port.h"
#include "clock.h"
#include "desktop.h"
#include "loop_steps.h"
#include "picture_check.h"
#include "pixels.h"
#include "window_corners.h"

namespace probe {
using namespace test_support;
namespace {

// The close's pause, as the release's return starts it: the title is set
// within kTitleSetMs, the caption has it drawn by kCaptionRedrawnMs, the
// title is watched for kPauseSampledMs, and the exit comes about 2 s after.
constexpr double kTitleSetMs = 300;
constexpr double kCaptionRedrawnMs = 300;
constexpr double kPauseSampledMs = 1800;
constexpr double kExitAfterLowMs = 1900;
constexpr double kExitAfterHighMs = 3500;

// "a", "b": each quoted.
std::string QuotedList(const std::vector<std::wstring>& texts) {
  std::string joined;
  for (const auto& text : texts) joined += (joined.empty() ? "" : ", ") + Quoted(text);
  return joined;
}

std::string MsList(const std::vector<double>& values) {
  std::string joined;
  for (double value : values) joined += (joined.empty() ? "" : ", ") + Ms(value);
  return joined;
}

bool Within(double value, double low, double high) {
  return value >= low && value <= high;
}

std::string Range(double low, double high) {
  return Ms(low) + ".." + Ms(high);
}

// The caption strip: above the client area, as wide as it.
RECT CaptionRect(HWND form) {
  RECT window{}, client = ScreenRectOfClient(form);
  GetWindowRect(form, &window);
  return RECT{client.left, window.top, client.right, client.top};
}

// Where the title's text is drawn within the strip: past the icon, short of the buttons.
RECT CaptionTextArea(const RECT& strip) {
  const int width = strip.right - strip.left, height = strip.bottom - strip.top;
  const int left = GetSystemMetrics(SM_CXSMICON) + 2;
  const int right = width - 3 * GetSystemMetrics(SM_CXSIZE);
  return RECT{left, 0, std::max(left, right), height};
}

std::wstring FileSafe(const std::wstring& text) {
  std::wstring safe;
  for (wchar_t c : text) safe += IsCharAlphaNumericW(c) || c == L'.' || c == L',' ? c : L'_';
  return safe;
}

// How far the error box's icon is from a system icon, drawn the same size.
int IconDistance(const Image& shown, const wchar_t* icon) {
  Image drawn = DrawIconFace(icon, shown.width, shown.height, shown.At(0, 0));
  return CountDifferent(shown, drawn, RECT{0, 0, shown.width, shown.height});
}

void ExpectStopIcon(Session& s, HWND box) {
  HWND icon = MessageBoxIcon(box);
  if (!s.report.Expect(icon != nullptr, "the error box shows an icon")) return;
  const struct {
    const wchar_t* id;
    const char* name;
  } icons[] = {{IDI_HAND, "stop"},
               {IDI_EXCLAMATION, "exclamation"},
               {IDI_ASTERISK, "information"},
               {IDI_QUESTION, "question"}};
  // The box may show before it has painted: look again until one icon matches exactly.
  Image shown;
  std::vector<std::pair<int, std::string>> distances;
  WaitUntil(
      [&] {
        shown = CaptureScreen(ScreenRectOfClient(icon));
        distances.clear();
        for (const auto& candidate : icons)
          distances.emplace_back(IconDistance(shown, candidate.id), candidate.name);
        std::sort(distances.begin(), distances.end());
        return distances[0].first == 0;
      },
      1500, 30);
  SaveBmp(shown, s.dir() + L"\\error_icon.bmp");
  if (!ExpectShown(s.report, shown, distances[0].first == 0 && distances[0].second == "stop",
                   "the error box's icon is the stop icon",
                   distances[0].second + " " + std::to_string(distances[0].first) +
                       " px off, next " + distances[1].second + " " +
                       std::to_string(distances[1].first) + " px off")) {
    const std::wstring expected_bmp = s.dir() + L"\\error_icon_expected.bmp";
    const Image stop = DrawIconFace(IDI_HAND, shown.width, shown.height, shown.At(0, 0));
    if (SaveBmp(stop, expected_bmp))
      ShowFailedDrawing(s, expected_bmp, stop, s.dir() + L"\\error_icon.bmp", shown,
                        Compare::EXACT);
  }
}

}  // namespace

void StartAndExpectTitle(Session& s, const std::wstring& title, const LaunchOptions& launch) {
  s.Start(launch);
  s.WaitForm(15000);
  const std::wstring shown = s.Title();
  s.report.Expect(shown == title, "title is " + Quoted(title) + " when the window first shows",
                  Quoted(shown));
}

void ExpectFirstReading(Session& s, const std::wstring& text) {
  std::optional<std::wstring> label;
  double unchanged_at = NowMs();
  WaitUntil([&] { return (label = s.Label()).has_value(); }, 1000);
  s.report.Expect(label == L"Label1", "the label reads \"Label1\" at first",
                  label ? Quoted(*label) : "no answer");
  // Each moment is known to lie between two looks (the label still read
  // "Label1", then not; the window was not there, then was): the time
  // between them lies in a range, which must meet the bounds. On an idle
  // machine the range is a few ms wide.
  double replaced_at = 0;
  WaitUntil(
      [&] {
        const double asked = NowMs();
        label = s.Label();
        replaced_at = NowMs();
        if (label && *label != L"Label1") return true;
        unchanged_at = asked;
        return false;
      },
      4000, 10);
  s.report.Require(label && *label != L"Label1", "a reading replaces \"Label1\"");
  s.report.Expect(*label == text, "the first reading shows " + Quoted(text), Quoted(*label));
  const double soonest = unchanged_at - s.form_shown_ms();
  const double latest = replaced_at - s.form_unseen_ms();
  s.report.Expect(latest >= 700 && soonest <= 1500,
                  "it shows about 1 s after the window (" + Range(700, 1500) + ")",
                  latest - soonest < 20 ? Ms(latest) : Ms(soonest) + ".." + Ms(latest));
  const auto loads = s.Calls("load_kelvra"), reads = s.Calls("get_temp");
  s.report.Require(!loads.empty() && !reads.empty(),
                   "the fake's log holds the load_kelvra and the get_temp");
  const double period = reads[0].ms - loads[0].ms;
  s.report.Expect(
      Within(period, 900, 1200),
      "the first get_temp comes one period after load_kelvra (" + Range(900, 1200) + ")",
      Ms(period));
}

void ExpectNoReadFor(Session& s, double ms) {
  const size_t before = s.Calls("get_temp").size();
  const bool read = WaitUntil([&] { return s.Calls("get_temp").size() > before; }, ms, 50);
  s.report.Expect(!read, "no get_temp call for " + Ms(ms),
                  std::to_string(s.Calls("get_temp").size() - before) + " new");
}

void ExpectLabelLooks(Session& s, const std::wstring& text) {
  const RECT rect = ScreenRectOfClient(LabelOf(s.form()));
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const int ppi = s.ppi();
  const Image expected = DrawLabelFace(text, width, height, ppi);
  // Centring may round half a pixel either way; the outer columns are left out for that.
  const RECT area{1, 0, width - 1, height};
  Image shown;
  int best = INT_MAX, best_dx = 0;
  WaitUntil(
      [&] {
        shown = CaptureInForm(s, rect);
        for (int dx = -1; dx <= 1; ++dx) {
          int different = CountDifferent(shown, expected, area, dx);
          if (different < best) best = different, best_dx = dx;
        }
        return best == 0;
      },
      500, 30);
  const std::wstring name = s.dir() + L"\\label_" + FileSafe(text);
  SaveBmp(shown, name + L".bmp");
  SaveBmp(expected, name + L"_expected.bmp");
  char seen[96];
  std::snprintf(seen, sizeof seen, "%d of %d px differ, best shift %d px, label %dx%d", best,
                width * height, best_dx, width, height);
  if (!ExpectShown(s.report, shown, best == 0,
                   "the label shows " + Quoted(text) + " as drawn (MS Sans Serif, " +
                       std::to_string(RuleFontFor(height, ppi).points) + " pt at " +
                       std::to_string(ppi) + " ppi, centred at the top)",
                   seen))
    ShowFailedDrawing(s, name + L"_expected.bmp", expected, name + L".bmp", shown, Compare::LABEL);
}

void WaitForText(Session& s, const std::wstring& text) {
  const bool shown = WaitUntil([&] { return s.Label() == text; }, 4000, 20);
  s.report.Require(shown, "the label reads " + Quoted(text));
}

void ExpectLabelTexts(Session& s, const std::vector<std::wstring>& texts, double timeout_ms) {
  std::vector<std::wstring> seen;
  WaitUntil(
      [&] {
        auto label = s.Label();
        if (label && (seen.empty() || seen.back() != *label)) {
          seen.push_back(*label);
          ExpectLabelLooks(s, *label);
        }
        return seen.size() >= texts.size() || (!seen.empty() && seen.back() == texts.back());
      },
      timeout_ms, 20);
  s.report.Expect(seen == texts, "the label shows " + QuotedList(texts) + " in turn",
                  QuotedList(seen));
}

void ExpectLabelTurnsTo(Session& s, const std::wstring& was, const std::wstring& text,
                        double timeout_ms) {
  std::vector<std::wstring> seen;
  WaitUntil(
      [&] {
        auto label = s.Label();
        if (label && (seen.empty() || seen.back() != *label)) {
          seen.push_back(*label);
          if (*label != was) ExpectLabelLooks(s, *label);
        }
        return !seen.empty() && seen.back() != was;
      },
      timeout_ms, 20);
  if (!seen.empty() && seen.front() == was) seen.erase(seen.begin());
  s.report.Expect(seen == std::vector<std::wstring>{text},
                  "the label turns from " + Quoted(was) + " to " + Quoted(text), QuotedList(seen));
}

void ExpectReadSpacing(Session& s, int intervals, double low_ms, double high_ms) {
  const size_t needed = static_cast<size_t>(intervals) + 1;
  s.report.Require(s.WaitCalls("get_temp", needed, needed * high_ms + 2000),
                   std::to_string(needed) + " get_temp calls are made");
  const auto reads = s.Calls("get_temp");
  std::vector<double> spacing;
  for (size_t i = 1; i < needed; ++i) spacing.push_back(reads[i].ms - reads[i - 1].ms);
  const bool ok = std::all_of(spacing.begin(), spacing.end(),
                              [&](double ms) { return Within(ms, low_ms, high_ms); });
  s.report.Expect(ok, "get_temp calls start " + Range(low_ms, high_ms) + " apart", MsList(spacing));
}

BoxText::BoxText(const wchar_t* exact)
    : expected([text = std::wstring(exact)](const Session&) { return text; }) {}

BoxText LibraryWriteFault() {
  return BoxText([](const Session& s) {
    const auto logged = s.Calls("access_violation");
    const std::wstring at = logged.empty() || logged.back().args.empty()
                                ? L"(no access_violation line in the fake's log)"
                                : Wide(logged.back().args[0]);
    return L"Access violation at address " + at +
           L" in module 'kelvralib.dll'. Write of address 00000000";
  });
}

namespace {

// A taskbar button of its own: visible, and unowned and no tool window, or
// asking for a button (WS_EX_APPWINDOW), as the taskbar picks its windows.
void ExpectOnTaskbar(Session& s, HWND box, const std::string& what) {
  const LONG_PTR extended = GetWindowLongPtrW(box, GWL_EXSTYLE);
  const bool unowned = GetWindow(box, GW_OWNER) == nullptr;
  const bool button = IsWindowVisible(box) &&
                      ((extended & WS_EX_APPWINDOW) || (unowned && !(extended & WS_EX_TOOLWINDOW)));
  s.report.Expect(button, what + " has a taskbar button of its own (unowned, visible)",
                  !IsWindowVisible(box) ? "hidden"
                  : unowned             ? "a tool window"
                                        : "owned, without WS_EX_APPWINDOW");
}

}  // namespace

double DismissErrorBox(Session& s, const BoxText& expected_text, double timeout_ms) {
  const DWORD pid = s.program().pid();
  HWND box = nullptr;
  WaitUntil([&] { return (box = FindErrorBox(pid)) != nullptr; }, timeout_ms, 10);
  s.report.Require(box != nullptr, "an error box of the program appears");
  const std::wstring title = WindowText(box), text = MessageBoxText(box);
  s.report.Expect(title == L"thermometer", "the error box is titled \"thermometer\"",
                  Quoted(title));
  const std::wstring expected = expected_text.expected(s);
  s.report.Expect(text == expected, "the error box says " + Quoted(expected), Quoted(text));
  ExpectStopIcon(s, box);
  // Modal to the program's window: the user cannot close or use it meanwhile.
  // A program whose window could not be made shows a box of its own.
  const HWND form = FindForm(pid, false), owner = GetWindow(box, GW_OWNER);
  if (form && IsWindowVisible(form) && !IsIconic(form)) {
    s.report.Expect(owner == form && !IsWindowEnabled(form),
                    "the error box is modal to the program's window",
                    owner != form                ? "owned by another window or none"
                    : IsWindowEnabled(form) != 0 ? "the window is enabled"
                                                 : "");
  } else if (form) {
    // A box owned by a hidden or minimised window would be hidden with it.
    ExpectOnTaskbar(s, box, "with the program's window hidden or minimised, the error box");
    s.report.Expect(!IsWindowEnabled(form), "the error box is modal to the program's window",
                    "the window is enabled");
  } else {
    s.report.Expect(owner == nullptr, "with no window of the program, the error box has no owner");
  }
  PressOk(box);
  const double pressed = NowMs();
  s.report.Require(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 3000),
                   "the error box goes when OK is pressed");
  return pressed;
}

void ExpectExitAfter(Session& s, double from_ms) {
  const auto code = s.WaitExit(kExitAfterHighMs + 3000);
  s.report.Require(code.has_value(), "the program exits");
  s.report.Expect(*code == 0, "the exit code is 0", std::to_string(*code));
  const double after = s.program().exited_at_ms() - from_ms;
  s.report.Expect(Within(after, kExitAfterLowMs, kExitAfterHighMs),
                  "it exits " + Range(kExitAfterLowMs, kExitAfterHighMs) + " after", Ms(after));
}

void CloseThroughPause(Session& s, const std::wstring& title, bool check_caption) {
  ExpectPauseAfter(
      s, [&] { return s.Close(); }, title, check_caption);
}

void ExpectPauseAfter(Session& s, const std::function<double()>& begin, const std::wstring& title,
                      bool check_caption) {
  const RECT strip = CaptionRect(s.form());
  const Image before = check_caption ? CaptureScreen(strip) : Image{};
  const double from_ms = begin();
  s.report.Require(s.WaitCalls("unload_kelvra", 1, 3000), "the close calls unload_kelvra");
  // unload_kelvra logs its line, then returns.
  const double unloaded = s.Calls("unload_kelvra")[0].ms;
  Image during;
  ExpectPauseFrom(s, unloaded, from_ms, title, [&] {
    if (check_caption) during = CaptureScreen(strip);
  });
  if (check_caption) {
    SaveBmp(before, s.dir() + L"\\caption_before_close.bmp");
    SaveBmp(during, s.dir() + L"\\caption_in_pause.bmp");
    const int changed = CountDifferent(before, during, CaptionTextArea(strip));
    // A black capture on either side would count as a change.
    ExpectShown(s.report, before.untrusted.empty() ? during : before, changed >= 20,
                "the caption is redrawn with the new title before the pause",
                std::to_string(changed) + " px of its text area changed");
  }
}

void ExpectPauseFrom(Session& s, double released_ms, double from_ms, const std::wstring& title,
                     const std::function<void()>& in_pause) {
  // The title is set as soon as unload_kelvra returns.
  const bool titled =
      WaitUntil([&] { return s.Title() == title; }, released_ms + kTitleSetMs - NowMs(), 5);
  s.report.Expect(titled, "the title reads " + Quoted(title) + " as the pause starts",
                  Quoted(s.Title()));
  bool looked = false;
  std::vector<std::wstring> other;
  while (NowMs() < released_ms + kPauseSampledMs) {
    const std::wstring now = s.Title();
    if (now != title) other.push_back(now);
    if (!looked && NowMs() >= released_ms + kCaptionRedrawnMs) {
      looked = true;
      if (in_pause) in_pause();
    }
    Sleep(20);
  }
  s.report.Expect(
      other.empty(),
      "the title stays " + Quoted(title) + " through " + Ms(kPauseSampledMs) + " of the pause",
      other.empty() ? "" : QuotedList(other));
  ExpectExitAfter(s, from_ms);
}

ChildProcess EndWindowsSession(Session& s) {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  auto wineboot =
      ChildProcess::Start(std::wstring(system, length), L"wineboot.exe", nullptr, L"--end-session");
  s.report.Require(wineboot.has_value(), "wineboot --end-session starts");
  return std::move(*wineboot);
}

void CloseAndExpectExit(Session& s) {
  s.Close();
  const auto code = s.WaitExit(8000);
  s.report.Require(code.has_value(), "the program exits after the close");
  s.report.Expect(*code == 0, "the exit code is 0", std::to_string(*code));
}

void ExpectScriptTaken(Session& s) {
  const auto errors = ScriptErrors(s.Calls());
  std::string seen;
  for (const auto& error : errors) seen += (seen.empty() ? "" : "; ") + error.line;
  s.report.Expect(errors.empty(), "the fake library took its whole script", seen);
}

void ExpectActed(Session& s, const std::string& habit, const std::vector<std::string>& calls,
                 const std::string& pairs) {
  const auto log = s.Calls();
  for (const auto& call : calls) {
    // The library loads once; each export logs its own calls.
    const size_t made = call == "dll_main" ? 1 : CallsNamed(log, call).size();
    const auto lines = HabitLines(log, habit, call);
    std::string seen = std::to_string(lines.size()) + " " + habit + " lines for " +
                       std::to_string(made) + " calls";
    bool acted = made > 0 && lines.size() == made;
    for (const auto& line : lines) {
      if (AnswerHas(line, pairs)) continue;
      acted = false;
      seen = line.line;
      break;
    }
    s.report.Expect(acted, "the fake's log shows " + habit + " " + pairs + " on every " + call,
                    seen);
  }
}

void ExpectAnswered(Session& s, const std::string& call, const std::string& answer) {
  const auto calls = s.Calls(call);
  std::string given;
  if (!calls.empty())
    for (const auto& word : calls[0].answer) given += (given.empty() ? "" : " ") + word;
  s.report.Expect(given == answer, "the fake's log: " + call + " answered " + answer,
                  calls.empty() ? "no " + call + " call" : calls[0].line);
}

void CheckSensorLog(Session& s, bool cdecl_library) {
  ExpectScriptTaken(s);
  const auto log = s.Calls();
  const std::string convention = cdecl_library ? "cdecl" : "stdcall";
  std::string loaded;
  for (const auto& line : CallsNamed(log, "convention"))
    loaded += (loaded.empty() ? "" : ", ") + (line.answer.empty() ? "?" : line.answer[0]);
  s.report.Expect(loaded == convention,
                  "the program loaded the __" + convention + " build of the fake library",
                  loaded.empty() ? "no convention line" : loaded);
  const auto calls = SensorCalls(log);
  const auto loads = CallsNamed(calls, "load_kelvra");
  const auto unloads = CallsNamed(calls, "unload_kelvra");
  std::string load_args;
  for (const auto& load : loads) load_args += (load.args.empty() ? "?" : load.args[0]) + " ";
  s.report.Expect(
      loads.size() == 1 && loads[0].args == std::vector<std::string>{std::to_string(kSensorPort)},
      "load_kelvra was called once, with " + std::to_string(kSensorPort), load_args);
  s.report.Expect(unloads.size() == 1, "unload_kelvra was called once",
                  std::to_string(unloads.size()) + " calls");
  bool reads_ok = true;
  for (const auto& call : CallsNamed(calls, "get_temp")) {
    const bool null = call.args.size() < 2 || ParseNumber(call.args[1], 16) == 0;
    if (call.args.empty() || call.args[0] != "0" || null) reads_ok = false;
  }
  s.report.Expect(reads_ok, "every get_temp asks selector 0 into a real variable");
  const auto last_unload = std::find_if(
      calls.rbegin(), calls.rend(), [](const Call& call) { return call.name == "unload_kelvra"; });
  const bool nothing_after = last_unload == calls.rend() || last_unload == calls.rbegin();
  s.report.Expect(nothing_after, "no sensor call after unload_kelvra",
                  nothing_after ? "" : calls.back().line);
  ExpectNoCallInsideALoop(s, log);
}

}  // namespace probe
