#include "call_result.h"

#include <cstdio>

#include "text.h"

namespace kit {
using test_support::ParseDecimal;
using test_support::ParseNumber;

std::string ToLine(const CallResult& call) {
  const guard::GuardRecord& r = call.record;
  char line[256];
  std::snprintf(line, sizeof line,
                "call %s %.3f %u %d %x %x %x %u %d %u %d %u %u %u %u %u %d %x %x",
                call.name.c_str(), call.ms, call.status, call.faulted ? 1 : 0, r.x87ControlBefore,
                r.x87ControlAfter, r.x87Status, r.x87InUse, r.mmx ? 1 : 0, r.changedRegisters,
                r.directionFlag ? 1 : 0, r.argumentBytes, r.bytesLeft, call.messages, call.bytes,
                call.raw, r.sse ? 1 : 0, r.mxcsrBefore, r.mxcsrAfter);
  std::string text = line;
  if (call.faulted) text += " " + call.fault;
  return text;
}

std::optional<CallResult> CallFromLine(const std::string& line) {
  test_support::Words words(line);
  if (words.Next() != "call") return std::nullopt;
  CallResult call;
  guard::GuardRecord& r = call.record;
  call.name = words.Next();
  call.ms = ParseDecimal(words.Next());
  call.status = static_cast<unsigned>(ParseNumber(words.Next(), 10));
  call.faulted = words.Next() == "1";
  r.returned = !call.faulted;
  r.x87ControlBefore = static_cast<std::uint16_t>(ParseNumber(words.Next(), 16));
  r.x87ControlAfter = static_cast<std::uint16_t>(ParseNumber(words.Next(), 16));
  r.x87Status = static_cast<std::uint16_t>(ParseNumber(words.Next(), 16));
  r.x87InUse = static_cast<unsigned>(ParseNumber(words.Next(), 10));
  r.mmx = words.Next() == "1";
  r.changedRegisters = static_cast<unsigned>(ParseNumber(words.Next(), 10));
  r.directionFlag = words.Next() == "1";
  r.argumentBytes = static_cast<std::uint32_t>(ParseNumber(words.Next(), 10));
  r.bytesLeft = static_cast<std::uint32_t>(ParseNumber(words.Next(), 10));
  call.messages = static_cast<unsigned>(ParseNumber(words.Next(), 10));
  call.bytes = static_cast<unsigned>(ParseNumber(words.Next(), 10));
  call.raw = static_cast<std::uint16_t>(ParseNumber(words.Next(), 10));
  r.sse = words.Next() == "1";
  r.mxcsrBefore = static_cast<std::uint32_t>(ParseNumber(words.Next(), 16));
  r.mxcsrAfter = static_cast<std::uint32_t>(ParseNumber(words.Next(), 16));
  if (call.faulted) {
    // The rest of the line, spaces and all.
    std::size_t at = 0;
    for (int field = 0; field < 20 && at != std::string::npos; ++field)
      at = line.find(' ', at + (field ? 1 : 0));
    call.fault = at == std::string::npos ? std::string() : line.substr(at + 1);
  }
  return call;
}

}  // namespace kit
