// The faults the guard catches, as the error box names them.
#include "guard/fault.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using vcl::HardwareFault;

template <class E>
bool Is(const vcl::EExternal& e) {
  return dynamic_cast<const E*>(&e) != nullptr;
}

struct NamedCase {
  std::uint32_t code;
  const wchar_t* message;
  std::function<bool(const vcl::EExternal&)> isClass;
};

HardwareFault Coded(std::uint32_t code) {
  HardwareFault fault;
  fault.code = code;
  return fault;
}

// Throws what the guard throws for `fault` and hands it back.
template <class Check>
void Caught(const HardwareFault& fault, Check check) {
  try {
    vcl::RaiseFault(fault);
  } catch (const vcl::EExternal& e) {
    check(e);
    return;
  }
  ADD_FAILURE() << "nothing thrown";
}

TEST(FaultNames, EachNamedFaultHasItsClassAndMessage) {
  const NamedCase cases[] = {
      {0xC0000096, L"Privileged instruction", Is<vcl::EPrivilege>},
      {0xC00000FD, L"Stack overflow", Is<vcl::EStackOverflow>},
      {0xC0000094, L"Division by zero", Is<vcl::EDivByZero>},
      {0xC0000095, L"Integer overflow", Is<vcl::EIntOverflow>},
      {0xC000008E, L"Floating point division by zero", Is<vcl::EZeroDivide>},
      {0xC0000091, L"Floating point overflow", Is<vcl::EOverflow>},
      {0xC0000093, L"Floating point underflow", Is<vcl::EUnderflow>},
      {0xC0000090, L"Invalid floating point operation", Is<vcl::EInvalidOp>},
      {0xC000008D, L"Invalid floating point operation", Is<vcl::EInvalidOp>},
      {0xC000008F, L"Invalid floating point operation", Is<vcl::EInvalidOp>},
      {0xC0000092, L"Invalid floating point operation", Is<vcl::EInvalidOp>},
  };
  for (const auto& row : cases) {
    HardwareFault fault{.code = row.code, .address = 0x63AC40C7, .module = L"kelvralib.dll"};
    Caught(fault, [&](const vcl::EExternal& e) {
      EXPECT_EQ(e.Message(), row.message) << std::hex << row.code;
      EXPECT_TRUE(row.isClass(e)) << std::hex << row.code;
      EXPECT_EQ(e.Code(), row.code);
    });
  }
}

TEST(FaultNames, IntegerAndFloatingPointFaultsShareTheirFamilies) {
  Caught(Coded(0xC0000094), [](const auto& e) { EXPECT_TRUE(Is<vcl::EIntError>(e)); });
  Caught(Coded(0xC0000095), [](const auto& e) { EXPECT_TRUE(Is<vcl::EIntError>(e)); });
  Caught(Coded(0xC0000093), [](const auto& e) { EXPECT_TRUE(Is<vcl::EMathError>(e)); });
  Caught(Coded(0xC0000090), [](const auto& e) { EXPECT_TRUE(Is<vcl::EMathError>(e)); });
}

TEST(FaultNames, AnAccessViolationSaysWhatWasTriedWhere) {
  const struct {
    std::uint32_t kind;
    const wchar_t* text;
  } cases[] = {
      {0,
       L"Access violation at address 0040A1B2 in module 'kelvralib.dll'. Read of address "
       L"00000000"},
      {1,
       L"Access violation at address 0040A1B2 in module 'kelvralib.dll'. Write of address "
       L"00000000"},
      {8,
       L"Access violation at address 0040A1B2 in module 'kelvralib.dll'. Execution of address "
       L"FFFFFFFF"},
  };
  for (const auto& row : cases) {
    HardwareFault fault{.code = 0xC0000005,
                        .address = 0x0040A1B2,
                        .module = L"kelvralib.dll",
                        .hasAccess = true,
                        .accessKind = row.kind,
                        .accessAddress = row.kind == 8 ? 0xFFFFFFFFu : 0u};
    Caught(fault, [&](const vcl::EExternal& e) {
      EXPECT_EQ(e.Message(), row.text);
      EXPECT_TRUE(Is<vcl::EAccessViolation>(e));
    });
  }
}

TEST(FaultNames, AnyOtherCodeIsAnExternalExceptionByNumber) {
  // An illegal instruction, and an access violation without its details.
  Caught({.code = 0xC000001D, .address = 0x00ABCDEF, .module = L"kelvralib.dll"},
         [](const vcl::EExternal& e) {
           EXPECT_EQ(e.Message(),
                     L"External exception C000001D at address 00ABCDEF in module 'kelvralib.dll'");
           EXPECT_EQ(typeid(e), typeid(vcl::EExternal));
         });
  Caught(Coded(0xC0000005), [](const vcl::EExternal& e) {
    EXPECT_EQ(e.Message(), L"External exception C0000005 at address 00000000 in module ''");
  });
}

}  // namespace
