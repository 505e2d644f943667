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

class EAccessViolation : public EExternal {
 public:
  using EExternal::EExternal;
};

}  // namespace vcl
