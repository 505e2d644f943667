#include "fake_log.h"

#include <windows.h>

#include <cstdlib>
#include <sstream>

#include "win32_raii.h"

namespace probe {
namespace {

std::string ReadShared(const std::wstring& path) {
  // The program may be appending while we read.
  HANDLE raw = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  KernelHandle file(raw == INVALID_HANDLE_VALUE ? nullptr : raw);
  if (!file) return {};
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  return text;
}

Call ParseLine(const std::string& line) {
  Call call;
  call.line = line;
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

std::vector<Call> ReadFakeLog(const std::wstring& dir) {
  std::string text = ReadShared(dir + L"\\kelvra_log.txt");
  // A line still being written shows up on the next read.
  text.resize(text.rfind('\n') + 1);
  std::istringstream lines(text);
  std::vector<Call> calls;
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) calls.push_back(ParseLine(line));
  }
  return calls;
}

std::vector<Call> CallsNamed(const std::vector<Call>& calls, const std::string& name) {
  std::vector<Call> named;
  for (const auto& call : calls)
    if (call.name == name) named.push_back(call);
  return named;
}

}  // namespace probe
