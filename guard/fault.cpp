#include "guard/fault.h"

#include <utility>

namespace guard {
namespace {

struct NamedFault {
  std::uint32_t code;
  const wchar_t* message;
};

constexpr NamedFault kNamedFaults[] = {
    {0xC0000096, L"Privileged instruction"},
    {kStackOverflowCode, L"Stack overflow"},
    {0xC0000094, L"Division by zero"},
    {0xC0000095, L"Integer overflow"},
    {0xC000008E, L"Floating point division by zero"},
    {0xC0000091, L"Floating point overflow"},
    {0xC0000093, L"Floating point underflow"},
    {0xC0000090, L"Invalid floating point operation"},
    {0xC000008D, L"Invalid floating point operation"},  // denormal operand
    {0xC000008F, L"Invalid floating point operation"},  // inexact result
    {0xC0000092, L"Invalid floating point operation"},  // x87 stack check
};

constexpr std::uint32_t kAccessViolationCode = 0xC0000005;
// STATUS_FLOAT_MULTIPLE_FAULTS and _TRAPS: SSE's, one code for every cause.
constexpr std::uint32_t kSseFaultCodes[] = {0xC00002B4, 0xC00002B5};

// The cause of an SSE fault, named as the x87 one is: the first of MXCSR's
// flags whose exception is unmasked, in the order the processor checks them
// (invalid and denormal operands before the result's zero divide, overflow,
// underflow and inexact). Null if no flag says.
const wchar_t* SseFaultName(std::uint32_t mxcsr) {
  constexpr const wchar_t* kByFlag[] = {
      L"Invalid floating point operation",  // invalid operation
      L"Invalid floating point operation",  // denormal operand, as x87's
      L"Floating point division by zero",  L"Floating point overflow", L"Floating point underflow",
      L"Invalid floating point operation",  // inexact result, as x87's
  };
  const std::uint32_t unmasked = mxcsr & ~(mxcsr >> 7);
  for (unsigned flag = 0; flag < 6; ++flag)
    if (unmasked & (1u << flag)) return kByFlag[flag];
  return nullptr;
}

}  // namespace

vcl::String Hex8(std::uint32_t value) {
  vcl::String text(8, L'0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[i] = L"0123456789ABCDEF"[value & 0xF];
  return text;
}

void RaiseFault(const HardwareFault& fault) {
  for (const std::uint32_t code : kSseFaultCodes) {
    if (code != fault.code || !fault.hasMxcsr) continue;
    if (const wchar_t* name = SseFaultName(fault.mxcsr)) throw EExternal(name);
  }
  for (const NamedFault& named : kNamedFaults) {
    if (named.code != fault.code) continue;
    vcl::String message = named.message;
    if (fault.stackGuardLost)
      message +=
          L". The stack's guard page could not be put back: another overflow ends the program";
    throw EExternal(std::move(message));
  }
  const vcl::String where =
      L" at address " + Hex8(fault.address) + L" in module '" + fault.module + L"'";
  if (fault.code == kAccessViolationCode && fault.hasAccess) {
    const wchar_t* what = fault.accessKind == 1   ? L"Write of"
                          : fault.accessKind == 8 ? L"Execution of"
                                                  : L"Read of";
    throw EExternal(L"Access violation" + where + L". " + what + L" address " +
                    Hex8(fault.accessAddress));
  }
  throw EExternal(L"External exception " + Hex8(fault.code) + where);
}

}  // namespace guard
