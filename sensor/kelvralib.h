// The sensor library's three operations, as the program calls them: each call
// runs under the layer's fault guard, so that a crash inside the library comes
// back as an ordinary exception that the layer can show, and is marked as a
// foreign call, so that what a message loop inside the library dispatches to
// us cannot overlap it.
#pragma once

#include <cstdint>

#include "sensor/kelvralib_abi.h"
#include "vcl/foreign_call.h"
#include "vcl/guard.h"

inline std::uint8_t load_kelvra(std::int32_t port) {
  const vcl::TForeignCall call;
  return vcl::CallGuarded([port] { return kelvralib_dll::load_kelvra(port); });
}

inline std::uint8_t get_temp(std::int32_t selector, std::uint16_t* reading) {
  const vcl::TForeignCall call;
  return vcl::CallGuarded([=] { return kelvralib_dll::get_temp(selector, reading); });
}

inline std::uint8_t unload_kelvra() {
  const vcl::TForeignCall call;
  return vcl::CallGuarded([] { return kelvralib_dll::unload_kelvra(); });
}
