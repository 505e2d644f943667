// The readings a soak feeds the program, the label text they must leave, and
// the release every run must end with.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "fake_log.h"

namespace bench {

// A sample of failing statuses for each operation, against the one success.
constexpr int kFailingStatuses[] = {0, 2, 127, 128, 254, 255};
// What a failing read writes into the reading, so that showing it is seen.
constexpr int kPoisonRaw = 999;

// get_temp lines, `count` of them: good reads (status 1, raws that change
// every time) in turn with each failing status.
std::string MixedTempScript(int count, int read_ms = 0);

// The label text the calls so far must have left: the last good reading, or
// the label's design-time text before the first.
std::wstring ExpectedLabel(const std::vector<test_support::Call>& calls);

// Reads the label between two reads of the log that agree, so that no tick
// falls between them; false if it never settles within a few tries.
bool ReadLabelAgainstLog(HWND form, const std::wstring& dir, std::wstring& label,
                         std::wstring& expected);

// The checks every run ends with: one release, and no call of any kind after it.
struct ReleaseCheck {
  int unloads = 0;
  int calls_after_unload = 0;
};
ReleaseCheck CheckRelease(const std::vector<test_support::Call>& calls);

}  // namespace bench
