#include "fake_log.h"

#include <windows.h>

#include "files.h"
#include "text.h"

namespace test_support {
namespace {

Call ParseLogLine(const std::string& line) {
  Call call;
  call.line = line;
  Words words(line);
  call.ms = ParseDecimal(words.Next());
  call.name = words.Next();
  auto* into = &call.args;
  while (!words.Done()) {
    const std::string word = words.Next();
    if (word == "->")
      into = &call.answer;
    else
      into->push_back(word);
  }
  return call;
}

}  // namespace

void ClearFakeLog(const std::wstring& dir) {
  DeleteFileW((dir + L"\\kelvra_log.txt").c_str());
}

bool WriteFakeScript(const std::wstring& dir, const std::string& script) {
  ClearFakeLog(dir);
  return WriteWholeFile(dir + L"\\kelvra_script.txt", script);
}

std::vector<Call> ReadFakeLog(const std::wstring& dir) {
  std::string text = ReadWholeFile(dir + L"\\kelvra_log.txt");
  // A line still being written shows up on the next read.
  text.resize(text.rfind('\n') + 1);
  std::vector<Call> calls;
  for (const std::string& line : Lines(text))
    if (!line.empty()) calls.push_back(ParseLogLine(line));
  return calls;
}

std::vector<Call> CallsNamed(const std::vector<Call>& calls, const std::string& name) {
  std::vector<Call> named;
  for (const auto& call : calls)
    if (call.name == name) named.push_back(call);
  return named;
}

bool IsSensorCall(const Call& line) {
  return line.name == "load_kelvra" || line.name == "get_temp" || line.name == "unload_kelvra";
}

std::vector<Call> SensorCalls(const std::vector<Call>& log) {
  std::vector<Call> calls;
  for (const auto& line : log)
    if (IsSensorCall(line)) calls.push_back(line);
  return calls;
}

std::vector<double> TimesOf(const std::vector<Call>& calls) {
  std::vector<double> times;
  for (const auto& call : calls) times.push_back(call.ms);
  return times;
}

std::vector<Call> ScriptErrors(const std::vector<Call>& calls) {
  return CallsNamed(calls, "script");
}

std::vector<Call> HabitLines(const std::vector<Call>& calls, const std::string& habit,
                             const std::string& call) {
  std::vector<Call> lines;
  for (const auto& line : CallsNamed(calls, habit))
    if (!line.args.empty() && line.args[0] == call) lines.push_back(line);
  return lines;
}

bool AnswerHas(const Call& line, const std::string& pairs) {
  Words wanted(pairs);
  while (!wanted.Done()) {
    const std::string key = wanted.Next();
    const std::string value = wanted.Next();
    bool found = false;
    for (std::size_t i = 0; i + 1 < line.answer.size(); i += 2)
      found = found || (line.answer[i] == key && line.answer[i + 1] == value);
    if (!found) return false;
  }
  return true;
}

}  // namespace test_support
