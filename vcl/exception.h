// The layer's exceptions, as handlers raise them and the error box shows them.
#pragma once

#include <utility>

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

// The system has no timer (or other resource) left.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vcl
