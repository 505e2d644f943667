// The sensor library's three operations, as the program calls them: each call
// runs under the layer's guard, so that whatever calling convention the
// library was built with works, its x87 settings do not outlive the call, and
// a crash inside it comes back as an ordinary exception that the layer can
// show. Each is also marked as a foreign call, so that what a message loop
// inside the library dispatches to us cannot overlap it.
//
// The reading is 16 bits, but a library whose own header says int * or
// long long * writes 4 or 8 bytes: it gets zeroed storage of 8, fresh for
// every call, and the reading is its first 16 bits (0 if it wrote nothing).
#pragma once

#include <cstdint>

#include "guard/guard.h"
#include "sensor/kelvralib_abi.h"
#include "vcl/application.h"

inline std::uint8_t load_kelvra(std::int32_t port) {
  const vcl::TApplication::ForeignCall call;
  return guard::CallGuarded(kelvralib_dll::load_kelvra, port);
}

inline std::uint8_t get_temp(std::int32_t selector, std::uint16_t* reading) {
  const vcl::TApplication::ForeignCall call;
  std::uint64_t wide = 0;
  const std::uint8_t status = guard::CallGuarded(kelvralib_dll::get_temp, selector,
                                                 reinterpret_cast<std::uint16_t*>(&wide));
  *reading = static_cast<std::uint16_t>(wide);  // x86: the first two bytes are the low ones
  return status;
}

inline std::uint8_t unload_kelvra() {
  const vcl::TApplication::ForeignCall call;
  return guard::CallGuarded(kelvralib_dll::unload_kelvra);
}
