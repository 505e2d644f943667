// What the calls of one check show, in plain words: a line per topic, each
// either as the interface says ("ok") or something to report ("FOUND").
#pragma once

#include <string>
#include <vector>

#include "call_result.h"

namespace kit {

struct Finding {
  bool found = false;  // something to report
  std::string text;
};

struct LoadResult {
  double ms = 0;
  std::uint16_t x87_before = 0, x87_after = 0;  // around LoadLibraryW
  bool sse = false;                             // and, where the system runs SSE code:
  std::uint32_t mxcsr_before = 0, mxcsr_after = 0;
};

// The per-call line: its status, its time, and the reading as the program
// shows it (decimal separator as the user's settings have it).
std::string CallLine(const CallResult& call, int read_number, wchar_t separator);

std::vector<Finding> Findings(const LoadResult& load, const std::vector<CallResult>& calls);

// "037F (extended precision, round to nearest, all exceptions masked)"
std::string ControlWordText(std::uint16_t control);

// "1900 (round to nearest, unmasked: invalid, zero divide and overflow)"
std::string MxcsrText(std::uint32_t mxcsr);

}  // namespace kit
