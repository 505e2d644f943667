// The scripted fake sensor library's side of a run, in the folder it sits in:
// the script it answers from and the log of every call it was made (the
// grammar of the script is in tests/e2e/fake/script.h, of the log in
// tests/e2e/fake/log.h).
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct Call {
  double ms = 0;                    // the fake's clock, comparable with NowMs()
  std::string name;                 // load_kelvra, get_temp, unload_kelvra
  std::vector<std::string> args;    // as logged
  std::vector<std::string> answer;  // status (and raw), or "fault"
  std::string line;                 // the whole line, for reports
};

// Removes an old log, so that the run's log holds only its own calls.
void ClearFakeLog(const std::wstring& dir);
// Clears the log and writes dir\kelvra_script.txt; false if it was not written.
bool WriteFakeScript(const std::wstring& dir, const std::string& script);

std::vector<Call> ReadFakeLog(const std::wstring& dir);
std::vector<Call> CallsNamed(const std::vector<Call>& calls, const std::string& name);
std::vector<double> TimesOf(const std::vector<Call>& calls);

// The three calls of the sensor's interface, and those of the log without
// the fake's other lines (loops, convention, habits).
bool IsSensorCall(const Call& line);
std::vector<Call> SensorCalls(const std::vector<Call>& log);

// The lines of the script the fake would not take ("script line N -> error ...").
std::vector<Call> ScriptErrors(const std::vector<Call>& calls);
// The lines a habit wrote as the fake acted it out for the call named:
// "x87 get_temp -> ...", "regs load_kelvra -> ...", "written get_temp PTR -> ...".
std::vector<Call> HabitLines(const std::vector<Call>& calls, const std::string& habit,
                             const std::string& call);
// True if the answer holds each "key value" pair of `pairs` ("used 3 mmx 0").
bool AnswerHas(const Call& line, const std::string& pairs);

}  // namespace test_support
