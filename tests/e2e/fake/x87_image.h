// The x87 as FNSAVE stores it, for the code that reads the unit back or puts
// it aside around a log line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fake {

// The environment, then ST(0)..ST(7).
struct X87Image {
  std::uint8_t bytes[108];
  unsigned Word(std::size_t at) const { return bytes[at] | bytes[at + 1] << 8; }
};

}  // namespace fake
