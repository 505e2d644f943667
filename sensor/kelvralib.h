// The sensor library's three operations, as the program calls them: each call
// runs under the layer's guard, so that whatever calling convention the
// library was built with works, its x87 settings do not outlive the call, and
// a crash inside it comes back as an ordinary exception that the layer can
// show. Each is also marked as a foreign call, so that what a message loop
// inside the library dispatches to us cannot overlap it.
#pragma once

#include <cstdint>

#include "guard/foreign_call.h"
#include "guard/guard.h"
#include "sensor/kelvralib_abi.h"

inline std::uint8_t load_kelvra(std::int32_t port) {
  const vcl::TForeignCall call;
  return vcl::CallGuarded(kelvralib_dll::load_kelvra, port);
}

inline std::uint8_t get_temp(std::int32_t selector, std::uint16_t* reading) {
  const vcl::TForeignCall call;
  return vcl::CallGuarded(kelvralib_dll::get_temp, selector, reading);
}

inline std::uint8_t unload_kelvra() {
  const vcl::TForeignCall call;
  return vcl::CallGuarded(kelvralib_dll::unload_kelvra);
}
