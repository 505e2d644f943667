#include "unix_process.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "files.h"
#include "handles.h"

namespace bench {
namespace {

const std::wstring kProc = L"Z:\\proc\\";

std::vector<std::wstring> NumericEntries(const std::wstring& dir) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  test_support::FindHandle search(
      test_support::NullIfInvalid(FindFirstFileW((dir + L"*").c_str(), &found)));
  if (!search) return names;
  do {
    const std::wstring name = found.cFileName;
    if (!name.empty() && std::all_of(name.begin(), name.end(), ::iswdigit)) names.push_back(name);
  } while (FindNextFileW(search.get(), &found));
  return names;
}

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

unsigned long long Field(const std::string& status, const char* name) {
  const std::size_t at = status.find(name);
  if (at == std::string::npos) return 0;
  return std::strtoull(status.c_str() + at + std::char_traits<char>::length(name), nullptr, 10);
}

}  // namespace

std::optional<unsigned> FindUnixPid(const std::wstring& windows_path) {
  const std::wstring wanted = Lower(windows_path);
  for (const std::wstring& pid : NumericEntries(kProc)) {
    std::string raw = test_support::ReadWholeFile(kProc + pid + L"\\cmdline");
    std::replace(raw.begin(), raw.end(), '\0', ' ');
    const std::wstring line = Lower(std::wstring(raw.begin(), raw.end()));
    if (line.find(wanted) != std::wstring::npos) return std::wcstoul(pid.c_str(), nullptr, 10);
  }
  return std::nullopt;
}

std::optional<UnixCounters> ReadUnixCounters(unsigned unix_pid) {
  const std::wstring tasks = kProc + std::to_wstring(unix_pid) + L"\\task\\";
  UnixCounters counters;
  for (const std::wstring& tid : NumericEntries(tasks)) {
    const std::string status = test_support::ReadWholeFile(tasks + tid + L"\\status");
    if (status.empty()) continue;
    counters.voluntary_switches += Field(status, "\nvoluntary_ctxt_switches:");
    counters.involuntary_switches += Field(status, "\nnonvoluntary_ctxt_switches:");
    const std::string schedstat = test_support::ReadWholeFile(tasks + tid + L"\\schedstat");
    counters.cpu_ms += std::strtod(schedstat.c_str(), nullptr) / 1e6;
    ++counters.threads;
  }
  if (counters.threads == 0) return std::nullopt;
  return counters;
}

}  // namespace bench
