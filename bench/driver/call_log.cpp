#include "call_log.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace bench {
namespace {

std::string ReadShared(const std::wstring& path) {
  // The program may be appending while we read.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

Call ParseLine(const std::string& line) {
  Call call;
  std::istringstream words(line);
  std::string word;
  words >> word;
  call.ms = std::strtod(word.c_str(), nullptr);
  words >> call.name;
  auto* into = &call.args;
  while (words >> word) {
    if (word == "->")
      into = &call.answer;
    else
      into->push_back(word);
  }
  return call;
}

}  // namespace

bool PrepareFake(const std::wstring& dir, const std::string& script) {
  DeleteFileW((dir + L"\\kelvra_log.txt").c_str());
  FILE* out = _wfopen((dir + L"\\kelvra_script.txt").c_str(), L"wb");
  if (!out) return false;
  const bool ok = std::fwrite(script.data(), 1, script.size(), out) == script.size();
  return std::fclose(out) == 0 && ok;
}

std::vector<Call> ReadCallLog(const std::wstring& dir) {
  std::string text = ReadShared(dir + L"\\kelvra_log.txt");
  text.resize(text.rfind('\n') + 1);  // a line still being written counts next time
  std::istringstream lines(text);
  std::vector<Call> calls;
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) calls.push_back(ParseLine(line));
  }
  return calls;
}

std::vector<Call> Named(const std::vector<Call>& calls, const std::string& name) {
  std::vector<Call> out;
  for (const Call& call : calls)
    if (call.name == name) out.push_back(call);
  return out;
}

std::vector<double> TimesOf(const std::vector<Call>& calls) {
  std::vector<double> out;
  for (const Call& call : calls) out.push_back(call.ms);
  return out;
}

ReleaseCheck CheckRelease(const std::vector<Call>& calls) {
  ReleaseCheck check;
  for (const Call& call : calls) {
    if (check.unloads > 0) ++check.calls_after_unload;
    if (call.name == "unload_kelvra") ++check.unloads;
  }
  return check;
}

}  // namespace bench
