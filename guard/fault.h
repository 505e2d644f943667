// A hardware fault the guard caught, and the exception it becomes: the
// faults the platform names in words by their own class and message, an
// access violation with its addresses, any other by its code.
#pragma once

#include <cstdint>

#include "vcl/exception.h"
#include "vcl/types.h"

namespace guard {

// A hardware fault inside foreign code, caught by the guard.
class EExternal : public vcl::Exception {
 public:
  using Exception::Exception;
};

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments name classes, which take no parentheses
#define VCL_FAULT_CLASS(Name, Base) \
  class Name : public Base {        \
   public:                          \
    using Base::Base;               \
  }
// NOLINTEND(bugprone-macro-parentheses)

VCL_FAULT_CLASS(EAccessViolation, EExternal);
VCL_FAULT_CLASS(EPrivilege, EExternal);
VCL_FAULT_CLASS(EStackOverflow, EExternal);
// Integer arithmetic.
VCL_FAULT_CLASS(EIntError, EExternal);
VCL_FAULT_CLASS(EDivByZero, EIntError);
VCL_FAULT_CLASS(EIntOverflow, EIntError);
// x87 arithmetic.
VCL_FAULT_CLASS(EMathError, EExternal);
VCL_FAULT_CLASS(EInvalidOp, EMathError);
VCL_FAULT_CLASS(EZeroDivide, EMathError);
VCL_FAULT_CLASS(EOverflow, EMathError);
VCL_FAULT_CLASS(EUnderflow, EMathError);

#undef VCL_FAULT_CLASS

struct HardwareFault {
  std::uint32_t code = 0;
  std::uint32_t address = 0;  // of the faulting instruction
  vcl::String module;         // file name of the module holding it, or empty
  // Access violations: what was tried (0 read, 1 write, 8 execute) and where.
  bool hasAccess = false;
  std::uint32_t accessKind = 0;
  std::uint32_t accessAddress = 0;
};

constexpr std::uint32_t kStackOverflowCode = 0xC00000FD;

[[noreturn]] void RaiseFault(const HardwareFault& fault);

// Eight upper-case hex digits.
vcl::String Hex8(std::uint32_t value);

}  // namespace guard
