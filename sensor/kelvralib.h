// The sensor library's three operations, as the program calls them: each call
// runs under the layer's guard, so that whatever calling convention the
// library was built with works, its x87 settings do not outlive the call, and
// a crash inside it comes back as an ordinary exception that the layer can show.
#pragma once

#include <cstdint>

#include "sensor/kelvralib_abi.h"
#include "vcl/guard.h"

inline std::uint8_t load_kelvra(std::int32_t port) {
  return vcl::CallGuarded(kelvralib_dll::load_kelvra, port);
}

inline std::uint8_t get_temp(std::int32_t selector, std::uint16_t* reading) {
  return vcl::CallGuarded(kelvralib_dll::get_temp, selector, reading);
}

inline std::uint8_t unload_kelvra() {
  return vcl::CallGuarded(kelvralib_dll::unload_kelvra);
}
