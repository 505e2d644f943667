// The fake sensor library's call log (see fake_kelvralib.cpp for its lines).
#pragma once

#include <string>
#include <vector>

namespace probe {

struct Call {
  double ms = 0;                    // the fake's clock, comparable with NowMs()
  std::string name;                 // load_kelvra, get_temp, unload_kelvra
  std::vector<std::string> args;    // as logged
  std::vector<std::string> answer;  // status (and raw), or "fault"
  std::string line;                 // the whole line, for reports
};

std::vector<Call> ReadFakeLog(const std::wstring& dir);
std::vector<Call> CallsNamed(const std::vector<Call>& calls, const std::string& name);

}  // namespace probe
