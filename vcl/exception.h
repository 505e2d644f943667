// The layer's exceptions, as handlers raise them and the error box shows them.
#pragma once

#include <cstdint>

#include "vcl/types.h"

namespace vcl {

class Exception {
 public:
  explicit Exception(String message) : message_(std::move(message)) {}
  virtual ~Exception() = default;
  const String& Message() const { return message_; }

 private:
  String message_;
};

class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// A hardware fault caught by the guard.
class EExternal : public Exception {
 public:
  EExternal(String message, std::uint32_t code) : Exception(std::move(message)), code_(code) {}
  std::uint32_t Code() const { return code_; }

 private:
  std::uint32_t code_;
};

#define VCL_FAULT_CLASS(Name, Base) \
  class Name : public Base {        \
   public:                          \
    using Base::Base;               \
  }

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

}  // namespace vcl
