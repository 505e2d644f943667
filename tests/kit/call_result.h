// What the checking process tells the reporting one, a line per event, so
// that the report stands even when the library ends that process or never
// returns: the reporter has everything up to the call that did it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "guard/guard.h"

namespace kit {

struct CallResult {
  std::string name;             // load_kelvra, get_temp, unload_kelvra
  double ms = 0;                // how long the call took
  bool faulted = false;         // then `fault` is the program's text for it
  std::string fault;            // as the program's error box names it
  unsigned status = 0;          // the call's answer
  guard::GuardRecord record{};  // what the guard found as it returned
  unsigned messages = 0;        // messages taken from the thread's queue inside the call
  unsigned bytes = 0;           // get_temp: bytes written into the reading
  std::uint16_t raw = 0;        // get_temp: the reading the program takes
};

// The events, one line each:
//   begin NAME                      a call (or "load", the DLL's loading) starts
//   loaded MS CW_BEFORE CW_AFTER SSE MXCSR_BEFORE MXCSR_AFTER
//                                   the DLL loaded, and the x87 control word
//                                   and (SSE 1) MXCSR around it
//   load_failed ERROR               LoadLibraryExW failed with this error
//   missing NAME                    the DLL lacks this export
//   call ...                        a call returned or faulted (CallResult)
//   done                            the whole sequence ran
std::string ToLine(const CallResult& call);
std::optional<CallResult> CallFromLine(const std::string& line);

}  // namespace kit
