// The fake sensor library's side of a run: the script it answers from and
// the log of every call it was made (grammar at the top of the fake's source).
#pragma once

#include <string>
#include <vector>

#include "fake_log.h"  // the end-to-end tests' reader of the same log

namespace bench {

using probe::Call;

// Writes dir\kelvra_script.txt and removes an old log.
bool PrepareFake(const std::wstring& dir, const std::string& script);
std::vector<Call> ReadCallLog(const std::wstring& dir);
std::vector<Call> Named(const std::vector<Call>& calls, const std::string& name);
std::vector<double> TimesOf(const std::vector<Call>& calls);

// The checks every run ends with: one release, and no call of any kind after it.
struct ReleaseCheck {
  int unloads = 0;
  int calls_after_unload = 0;
};
ReleaseCheck CheckRelease(const std::vector<Call>& calls);

}  // namespace bench
