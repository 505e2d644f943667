// A hardware fault the guard caught, and the exception it becomes: the
// faults the platform names in words by their message, an access violation
// with its addresses, any other by its code.
#pragma once

#include <cstdint>

#include "vcl/exception.h"
#include "vcl/types.h"

namespace guard {

// A hardware fault inside foreign code, caught by the guard. One class for
// all of them: every catch takes it as the layer's Exception, and what the
// user sees is its text, which names the fault.
class EExternal : public vcl::Exception {
 public:
  using Exception::Exception;
};

struct HardwareFault {
  std::uint32_t code = 0;
  std::uint32_t address = 0;  // of the faulting instruction
  vcl::String module;         // file name of the module holding it, or empty
  // Access violations: what was tried (0 read, 1 write, 8 execute) and where.
  bool hasAccess = false;
  std::uint32_t accessKind = 0;
  std::uint32_t accessAddress = 0;
  // An SSE fault: MXCSR as the fault left it, its flags the cause.
  bool hasMxcsr = false;
  std::uint32_t mxcsr = 0;
  // A stack overflow whose guard page could not be put back: the next one
  // ends the process, and the text says so.
  bool stackGuardLost = false;
};

constexpr std::uint32_t kStackOverflowCode = 0xC00000FD;

[[noreturn]] void RaiseFault(const HardwareFault& fault);

// Eight upper-case hex digits.
vcl::String Hex8(std::uint32_t value);

}  // namespace guard
