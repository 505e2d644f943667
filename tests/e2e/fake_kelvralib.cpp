// A scripted stand-in for kelvralib.dll, so the end-to-end tests decide every
// answer the program gets and can see every call it makes.
//
// The script is kelvra_script.txt beside this DLL; one directive a line, and
// '#' starts a comment:
//
//   load STATUS          answer of load_kelvra (default 1)
//   load fault           load_kelvra writes through a null pointer
//   unload STATUS        answer of unload_kelvra (default 1)
//   unload fault         unload_kelvra writes through a null pointer
//   temp STATUS RAW MS   next answer of get_temp: status, the value written
//                        to *reading (written whatever the status, so that a
//                        caller showing a failed read is caught), then a
//                        delay of MS milliseconds before returning
//   temp fault           get_temp writes through a null pointer
//
// The temp lines answer the get_temp calls in order and the last one repeats;
// with none, every call answers "temp 1 235 0". STATUS is 0..255.
//
// Each call appends one line to kelvra_log.txt beside this DLL, written
// before any delay or fault so that the line is always there:
//
//   MS load_kelvra PORT -> STATUS|fault
//   MS get_temp SELECTOR READING_PTR -> STATUS RAW|fault
//   MS unload_kelvra -> STATUS|fault
//
// MS is QueryPerformanceCounter in milliseconds, which is one clock for every
// process of a Wine session, so the probe can set it against its own times.
//
// The exports come from the product's own .def, so a name the program imports
// and the fake lacks fails the link, not a test run.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "clock.h"
#include "files.h"

namespace {

using probe::NowMs;
using probe::ReadWholeFile;

constexpr int kFault = -1;

struct TempAnswer {
  int status = 1;  // kFault for a fault
  std::uint16_t raw = 235;
  DWORD delay_ms = 0;
};

struct Script {
  int load = 1;
  int unload = 1;
  std::vector<TempAnswer> temps;
};

std::wstring FileBesideThisDll(const wchar_t* name) {
  HMODULE self = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&FileBesideThisDll), &self);
  wchar_t path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
  std::wstring dir(path, n);
  return dir.substr(0, dir.find_last_of(L"\\/") + 1) + name;
}

int ParseStatus(std::istringstream& words) {
  std::string word;
  words >> word;
  if (word == "fault") return kFault;
  return static_cast<int>(std::strtol(word.c_str(), nullptr, 10) & 0xFF);
}

Script ParseScript(const std::string& text) {
  Script script;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    if (verb == "load") {
      script.load = ParseStatus(words);
    } else if (verb == "unload") {
      script.unload = ParseStatus(words);
    } else if (verb == "temp") {
      TempAnswer answer;
      answer.status = ParseStatus(words);
      unsigned raw = 0;
      if (words >> raw) answer.raw = static_cast<std::uint16_t>(raw);
      words >> answer.delay_ms;
      script.temps.push_back(answer);
    }
  }
  if (script.temps.empty()) script.temps.push_back(TempAnswer{});
  return script;
}

// Read on the first call rather than in DllMain: no file work under the loader lock.
const Script& TheScript() {
  static const Script script = ParseScript(ReadWholeFile(FileBesideThisDll(L"kelvra_script.txt")));
  return script;
}

// One line a call, appended and on disk at once: the probe reads the log while
// the program runs, and a fault may end the call.
void Log(const std::string& call, const std::string& answer) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", NowMs());
  std::string line = stamp + call + " -> " + answer + "\n";
  HANDLE file = CreateFileW(FileBesideThisDll(L"kelvra_log.txt").c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

std::string AnswerText(int status) {
  return status == kFault ? "fault" : std::to_string(status);
}

// A real access violation, so that only the program's own guard can save it.
[[noreturn]] void Fault() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  ExitProcess(99);  // not reached
}

std::uint8_t Answer(int status) {
  if (status == kFault) Fault();
  return static_cast<std::uint8_t>(status);
}

}  // namespace

extern "C" {

std::uint8_t __stdcall load_kelvra(std::int32_t port) {
  int status = TheScript().load;
  Log("load_kelvra " + std::to_string(port), AnswerText(status));
  return Answer(status);
}

std::uint8_t __stdcall get_temp(std::int32_t selector, std::uint16_t* reading) {
  static std::size_t calls = 0;
  const auto& temps = TheScript().temps;
  const TempAnswer& answer = temps[calls < temps.size() ? calls : temps.size() - 1];
  ++calls;
  char pointer[32];
  std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(reading));
  std::string text = AnswerText(answer.status);
  if (answer.status != kFault) text.append(" ").append(std::to_string(answer.raw));
  Log("get_temp " + std::to_string(selector) + " " + pointer, text);
  if (answer.status != kFault && reading != nullptr) *reading = answer.raw;
  if (answer.delay_ms > 0) Sleep(answer.delay_ms);
  return Answer(answer.status);
}

std::uint8_t __stdcall unload_kelvra(void) {
  int status = TheScript().unload;
  Log("unload_kelvra", AnswerText(status));
  return Answer(status);
}

}  // extern "C"
