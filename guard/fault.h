// A hardware fault the guard caught, and the exception it becomes: the
// faults the platform names in words by their own class and message, an
// access violation with its addresses, any other by its code.
#pragma once

#include <cstdint>

#include "vcl/types.h"

namespace vcl {

struct HardwareFault {
  std::uint32_t code = 0;
  std::uint32_t address = 0;  // of the faulting instruction
  String module;              // file name of the module holding it, or empty
  // Access violations: what was tried (0 read, 1 write, 8 execute) and where.
  bool hasAccess = false;
  std::uint32_t accessKind = 0;
  std::uint32_t accessAddress = 0;
};

constexpr std::uint32_t kStackOverflowCode = 0xC00000FD;

[[noreturn]] void RaiseFault(const HardwareFault& fault);

// Eight upper-case hex digits.
String Hex8(std::uint32_t value);

}  // namespace vcl
