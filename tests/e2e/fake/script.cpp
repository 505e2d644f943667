// Reads the script whole or not at all: a line not taken whole is an error
// with its number, and the DLL then refuses to load.
#include "script.h"

#include "files.h"
#include "log.h"
#include "text.h"

namespace fake {
namespace {

using test_support::ParseWholeNumber;
using test_support::ReadWholeFile;
using test_support::Words;

// The faults' names, as the script gives them and the log repeats them.
constexpr struct {
  int status;
  const char* kind;
} kFaultKinds[] = {
    {kPrivileged, "privileged"},
    {kStackOverflow, "stack"},
    {kDivideByZero, "divzero"},
    {kSseDivideByZero, "ssediv"},
};

// One line of the script, taken word by word: the first word that does not
// fit is the line's error, and a word left over is one.
class ScriptLine {
 public:
  explicit ScriptLine(const std::string& text) : words_(text) {}

  std::string Next() { return words_.Next(); }
  bool Done() const { return words_.Done(); }
  const std::string& error() const { return error_; }
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  // The next word as a number up to max (base 0: decimal, or hex as 0x...).
  std::uint64_t Number(const std::string& what, std::uint64_t max, int base = 10) {
    const std::string word = Next();
    const auto value = ParseWholeNumber(word, base);
    if (word.empty())
      Fail("missing " + what);
    else if (!value || *value > max)
      Fail(test_support::Quoted(word) + " is not " + what);
    return value.value_or(0);
  }

  // The line ends here; verb names the directive for the error.
  void End(const std::string& verb) {
    if (!Done()) Fail(test_support::Quoted(Next()) + " is more than " + verb + " takes");
  }

 private:
  Words words_;
  std::string error_;
};

// STATUS, fault [KIND], exit or hang.
int ParseOutcome(ScriptLine& line, const std::string& verb) {
  const std::string word = line.Next();
  if (word == "fault") {
    if (line.Done()) return kFault;
    const std::string kind = line.Next();
    for (const auto& fault : kFaultKinds) {
      if (kind == fault.kind) return fault.status;
    }
    line.Fail(test_support::Quoted(kind) +
              " is no fault kind (privileged, stack, divzero, ssediv)");
    return kFault;
  }
  if (word == "exit") return kEndsProcess;
  if (word == "hang") return kNeverReturns;
  if (word.empty()) {
    line.Fail(verb + " needs a status, fault, exit or hang");
    return 0;
  }
  ScriptLine status(word);
  const int value = static_cast<int>(status.Number("a status 0..255, fault, exit or hang", 255));
  line.Fail(status.error());
  return value;
}

DWORD* PumpNamed(Pumps& pumps, const std::string& verb) {
  if (verb == "load_pump") return &pumps.load;
  if (verb == "temp_pump") return &pumps.temp;
  if (verb == "unload_pump") return &pumps.unload;
  return nullptr;
}

constexpr std::uint64_t kLongestMs = 600000;

FpuHabit ParseFpu(ScriptLine& line) {
  FpuHabit habit;
  habit.control = static_cast<unsigned>(line.Number("a control word 0..0xFFFF", 0xFFFF, 0));
  const std::string when = line.Done() ? "" : line.Next();
  if (!when.empty() && when != "load" && when != "calls")
    line.Fail(test_support::Quoted(when) + " is not load or calls");
  habit.atLoad = when != "calls";
  habit.afterCalls = when != "load";
  return habit;
}

// What one line asks for, into script; the line's error if it is not taken whole.
std::string ParseScriptLine(const std::string& text, Script& script) {
  ScriptLine line(text);
  const std::string verb = line.Next();
  if (verb == "load") {
    script.load = ParseOutcome(line, verb);
  } else if (verb == "unload") {
    script.unload = ParseOutcome(line, verb);
  } else if (verb == "temp") {
    TempAnswer answer;
    answer.status = ParseOutcome(line, verb);
    if (answer.status >= 0) {
      answer.raw = line.Number("a raw reading", UINT64_MAX, 0);
      answer.delay_ms = static_cast<DWORD>(line.Number("a delay in ms", kLongestMs));
    }
    script.temps.push_back(answer);
  } else if (DWORD* pump = PumpNamed(script.pumps, verb)) {
    *pump = static_cast<DWORD>(line.Number("a time in ms", kLongestMs));
  } else if (verb == "fpu") {
    script.fpu = ParseFpu(line);
    script.x87Habit = true;
  } else if (verb == "mxcsr") {
    script.mxcsr = ParseFpu(line);
  } else if (verb == "regs") {
    script.registers = kChangesRegisters;
    if (!line.Done()) {
      const std::string what = line.Next();
      if (what == "ebp")
        script.registers |= kChangesEbp;
      else
        line.Fail(test_support::Quoted(what) + " is not ebp");
    }
  } else if (verb == "chain") {
    const std::string what = line.Next();
    if (what == "leave")
      script.chain = ChainHabit::Leave;
    else if (what == "unlink")
      script.chain = ChainHabit::Unlink;
    else
      line.Fail("chain needs leave or unlink");
  } else if (verb == "x87") {
    if (line.Done()) {
      line.Fail("x87 needs mmx or a count 1..8");
    } else if (const std::string what = line.Next(); what == "mmx") {
      script.x87.mmx = true;
    } else {
      ScriptLine count(what);
      script.x87.values = static_cast<unsigned>(count.Number("mmx or a count 1..8", 8));
      if (count.error().empty() && script.x87.values == 0) count.Fail("x87 0 leaves nothing");
      line.Fail(count.error());
    }
    script.x87Habit = true;
  } else if (verb == "temp_width") {
    script.tempWidth = static_cast<unsigned>(line.Number("a width 0, 16, 32 or 64", 64));
    if (line.error().empty() && script.tempWidth % 16 != 0 && script.tempWidth != 0)
      line.Fail(std::to_string(script.tempWidth) + " is not a width 0, 16, 32 or 64");
    script.widthHabit = true;
  } else if (verb == "window_fault") {
    const std::string what = line.Next();
    if (what == "load")
      script.windowFaultInLoad = true;
    else if (what == "temp")
      script.windowFaultInTemp = true;
    else
      line.Fail("window_fault needs load or temp");
  } else if (verb == "temp_load_helper") {
    script.tempLoadHelper = true;
  } else if (verb == "temp_data_code") {
    script.tempDataCode = true;
  } else if (verb == "temp_quit") {
    script.tempQuit = true;
  } else if (verb == "take_paint") {
    script.takePaint = true;
  } else if (verb == "refuse_window") {
    script.refusedClass = line.Next();
    if (script.refusedClass.empty()) line.Fail("refuse_window needs a window class");
  } else {
    line.Fail("unknown directive \"" + verb + "\"");
  }
  line.End(verb);
  return line.error();
}

}  // namespace

Script ParseScript(const std::string& text) {
  Script script;
  unsigned number = 0;
  for (const std::string& line : test_support::Lines(text)) {
    ++number;
    const std::string content = line.substr(0, line.find('#'));
    if (Words(content).Done()) continue;
    const std::string error = ParseScriptLine(content, script);
    if (!error.empty()) script.errors.emplace_back(number, error);
  }
  if (script.temps.empty()) script.temps.push_back(TempAnswer{});
  return script;
}

const Script& TheScript() {
  static const Script script = ParseScript(ReadWholeFile(FileBesideThisDll(L"kelvra_script.txt")));
  return script;
}

std::string AnswerText(int status) {
  if (status >= 0) return std::to_string(status);
  if (status == kEndsProcess) return "exit";
  if (status == kNeverReturns) return "hang";
  for (const auto& fault : kFaultKinds) {
    if (status == fault.status) return std::string("fault ") + fault.kind;
  }
  return "fault";
}

}  // namespace fake
