// What a careless library leaves in the x87 unit as it returns, for both
// fake libraries: the unit tests' (linked in, native) and the end-to-end
// rows' (a DLL). Header only, and portable to both.
#pragma once

#include <cstdint>

namespace test_support {

// Leaves the x87 registers in use, as an MMX routine without EMMS (with
// `mmx`, every register tagged full) or code that forgets to pop (`values`
// values pushed, up to 8) does. Nothing of the caller's uses them after this.
inline void LeaveX87Stack(bool mmx, unsigned values) {
  if (mmx) {
    const std::uint64_t pattern = 0x0123456789ABCDEF;
    asm volatile("movq %0, %%mm0" : : "m"(pattern));
  }
  for (unsigned i = 0; i < values && i < 8; ++i) asm volatile("fld1");
}

}  // namespace test_support
