// The faults the guard catches, as the error box shows them to the user.
#include "guard/fault.h"

#include <gtest/gtest.h>

namespace {

using guard::HardwareFault;

// What the box says for `fault`: the message of what the guard throws, which
// must be the guard's own class, so that a catch can tell a fault in foreign
// code from the layer's own errors.
vcl::String BoxText(const HardwareFault& fault) {
  try {
    guard::RaiseFault(fault);
  } catch (const guard::EExternal& e) {
    return e.Message();
  } catch (const vcl::Exception& e) {
    return L"not an EExternal: " + e.Message();
  }
  return L"nothing thrown";
}

HardwareFault InLibrary(std::uint32_t code) {
  return {.code = code, .address = 0x63AC40C7, .module = L"kelvralib.dll"};
}

// A fault the guard knows nothing more of.
HardwareFault Bare(std::uint32_t code) {
  HardwareFault fault;
  fault.code = code;
  return fault;
}

// An SSE fault, with MXCSR as the handler's context held it.
HardwareFault Sse(std::uint32_t code, std::uint32_t mxcsr) {
  HardwareFault fault = InLibrary(code);
  fault.hasMxcsr = true;
  fault.mxcsr = mxcsr;
  return fault;
}

HardwareFault Access(std::uint32_t kind, std::uint32_t address) {
  return {.code = 0xC0000005,
          .address = 0x0040A1B2,
          .module = L"kelvralib.dll",
          .hasAccess = true,
          .accessKind = kind,
          .accessAddress = address};
}

TEST(FaultNames, TheErrorBoxSaysWhatHappened) {
  const struct {
    HardwareFault fault;
    const wchar_t* text;
  } cases[] = {
      // Named faults say only their name.
      {InLibrary(0xC0000096), L"Privileged instruction"},
      {InLibrary(0xC00000FD), L"Stack overflow"},
      // One whose guard page could not be put back says what the next one does.
      {{.code = 0xC00000FD, .module = L"kelvralib.dll", .stackGuardLost = true},
       L"Stack overflow. The stack's guard page could not be put back: another overflow ends "
       L"the program"},
      {InLibrary(0xC0000094), L"Division by zero"},
      {InLibrary(0xC0000095), L"Integer overflow"},
      {InLibrary(0xC000008E), L"Floating point division by zero"},
      {InLibrary(0xC0000091), L"Floating point overflow"},
      {InLibrary(0xC0000093), L"Floating point underflow"},
      {InLibrary(0xC0000090), L"Invalid floating point operation"},
      {InLibrary(0xC000008D), L"Invalid floating point operation"},  // denormal operand
      {InLibrary(0xC000008F), L"Invalid floating point operation"},  // inexact result
      {InLibrary(0xC0000092), L"Invalid floating point operation"},  // x87 stack check
      // SSE's two codes by the first unmasked flag of MXCSR, as x87's are named.
      {Sse(0xC00002B5, 0x1D84), L"Floating point division by zero"},
      {Sse(0xC00002B5, 0x1DA4), L"Floating point division by zero"},  // inexact, masked
      {Sse(0xC00002B4, 0x1F01), L"Invalid floating point operation"},
      {Sse(0xC00002B5, 0x1E02), L"Invalid floating point operation"},  // denormal operand
      {Sse(0xC00002B5, 0x1BA8), L"Floating point overflow"},
      {Sse(0xC00002B5, 0x1730), L"Floating point underflow"},
      {Sse(0xC00002B5, 0x1D05), L"Invalid floating point operation"},  // invalid comes first
      {Sse(0xC00002B5, 0x0F20), L"Invalid floating point operation"},  // inexact result
      // No unmasked flag, or no context to read it from: by number.
      {Sse(0xC00002B5, 0x1F84),
       L"External exception C00002B5 at address 63AC40C7 in module 'kelvralib.dll'"},
      {InLibrary(0xC00002B4),
       L"External exception C00002B4 at address 63AC40C7 in module 'kelvralib.dll'"},
      // An access violation says what was tried where.
      {Access(0, 0),
       L"Access violation at address 0040A1B2 in module 'kelvralib.dll'. Read of address "
       L"00000000"},
      {Access(1, 0),
       L"Access violation at address 0040A1B2 in module 'kelvralib.dll'. Write of address "
       L"00000000"},
      {Access(8, 0xFFFFFFFF),
       L"Access violation at address 0040A1B2 in module 'kelvralib.dll'. Execution of address "
       L"FFFFFFFF"},
      // Any other code, and an access violation without its details, by number.
      {{.code = 0xC000001D, .address = 0x00ABCDEF, .module = L"kelvralib.dll"},
       L"External exception C000001D at address 00ABCDEF in module 'kelvralib.dll'"},
      {Bare(0xC0000005), L"External exception C0000005 at address 00000000 in module ''"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(BoxText(row.fault), row.text) << std::hex << row.fault.code;
  }
}

}  // namespace
