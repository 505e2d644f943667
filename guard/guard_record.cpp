// What a library left as its call returned, read for a GuardRecord. Only a
// caller that passes a record links this (the library report, not the program).
#include "guard/guard.h"
#include "vcl/mxcsr.h"

namespace guard {
namespace {

// The x87 state as FNSAVE stores it (108 bytes): the environment, then the
// registers in stack order, ST(0) first.
struct X87State {
  std::uint16_t control, unused1, status, unused2, tags, unused3;
  std::uint32_t environment[4];
  struct {
    std::uint8_t mantissa[8];
    std::uint16_t signExponent;  // all ones: MMX data, which no x87 value a library leaves has
  } __attribute__((packed)) registers[8];
};
static_assert(sizeof(X87State) == 108);

constexpr std::uint32_t kDirectionFlag = 0x400;

}  // namespace

void GuardRecord::ReadReturn(GuardRecord& record, const GuardRegisters& before,
                             const GuardRegisters& after, std::uint32_t flags,
                             std::uint16_t x87Control, const std::uint32_t* mxcsr, unsigned count) {
  X87State x87{};
  // FNSAVE empties the unit; FRSTOR puts it back for the guard to put right.
  asm volatile("fnsave %0\n\tfrstor %0" : "+m"(x87));
  record.returned = true;
  record.x87ControlBefore = x87Control;
  record.x87ControlAfter = x87.control;
  record.x87Status = x87.status;
  record.sse = mxcsr != nullptr;
  record.mxcsrBefore = mxcsr ? *mxcsr : 0;
  record.mxcsrAfter = mxcsr ? vcl::Mxcsr() : 0;
  const unsigned top = (x87.status >> 11) & 7;
  record.x87InUse = 0;
  record.mmx = false;
  for (unsigned i = 0; i < 8; ++i) {
    // The tag word is by physical register, ST(i) is register top + i.
    if (((x87.tags >> (2 * ((top + i) & 7))) & 3) == 3) continue;
    ++record.x87InUse;
    if (x87.registers[i].signExponent == 0xFFFF) record.mmx = true;
  }
  record.changedRegisters =
      (after.ebx != before.ebx ? kEbx : 0u) | (after.esi != before.esi ? kEsi : 0u) |
      (after.edi != before.edi ? kEdi : 0u) | (after.ebp != before.ebp ? kEbp : 0u);
  record.directionFlag = (flags & kDirectionFlag) != 0;
  record.argumentBytes = 4 * count;
  record.bytesLeft = before.esp - after.esp;
}

}  // namespace guard
