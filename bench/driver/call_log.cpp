#include "call_log.h"

#include <windows.h>

#include <cstdio>

namespace bench {

bool PrepareFake(const std::wstring& dir, const std::string& script) {
  DeleteFileW((dir + L"\\kelvra_log.txt").c_str());
  FILE* out = _wfopen((dir + L"\\kelvra_script.txt").c_str(), L"wb");
  if (!out) return false;
  const bool ok = std::fwrite(script.data(), 1, script.size(), out) == script.size();
  return std::fclose(out) == 0 && ok;
}

std::vector<Call> ReadCallLog(const std::wstring& dir) {
  return probe::ReadFakeLog(dir);
}

std::vector<Call> Named(const std::vector<Call>& calls, const std::string& name) {
  return probe::CallsNamed(calls, name);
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
