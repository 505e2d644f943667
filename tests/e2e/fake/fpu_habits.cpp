// Acts out the script's fpu and mxcsr habits and logs what they left, read
// back from the registers themselves, so that a habit that did not happen shows.
#include "fpu_habits.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "log.h"
#include "script.h"
#include "vcl/mxcsr.h"
#include "x87_image.h"

namespace fake {

void LeaveFpu(unsigned control) {
  const std::uint16_t word = static_cast<std::uint16_t>(control);
  asm volatile("fldz\n\tfld1\n\tfdiv %%st(1), %%st\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfldcw %0"
               :
               : "m"(word));
}

unsigned X87Flags() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status & 0x3F;
}

void LogX87(const char* call) {
  X87Image image;
  asm volatile("fnsave %0" : "=m"(image));
  const unsigned control = image.Word(0), status = image.Word(4), tags = image.Word(8);
  unsigned used = 0;
  for (unsigned i = 0; i < 8; ++i) used += ((tags >> (2 * i)) & 3) != 3;
  // MMX writes set the exponent of the register under mm0 (physical 0) to all ones.
  const unsigned top = (status >> 11) & 7;
  const bool mmx =
      (tags & 3) != 3 && (image.Word(28 + 10 * ((8 - top) % 8) + 8) & 0x7FFF) == 0x7FFF;
  char text[80];
  std::snprintf(text, sizeof text, "cw 0x%04X zero_divide %u used %u mmx %u", control,
                (status >> 2) & 1, used, mmx ? 1u : 0u);
  Log(std::string("x87 ") + call, text);
  asm volatile("frstor %0" : : "m"(image));
}

void LeaveAndLogMxcsr(const char* call, unsigned found) {
  vcl::SetMxcsr(TheScript().mxcsr.control);
  char text[48];
  std::snprintf(text, sizeof text, "found 0x%04X left 0x%04X", found, vcl::Mxcsr());
  LogBesideX87(std::string("mxcsr ") + call, text);
}

}  // namespace fake
