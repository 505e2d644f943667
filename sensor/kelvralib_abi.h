// The sensor library's binary interface: C linkage, __stdcall, exported
// undecorated. Status 1 means success; every other value is a failure.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define KELVRA_CALL __stdcall
#else
#define KELVRA_CALL
#endif

namespace kelvralib_dll {
extern "C" {
std::uint8_t KELVRA_CALL load_kelvra(std::int32_t port);
std::uint8_t KELVRA_CALL get_temp(std::int32_t selector, std::uint16_t* reading);
std::uint8_t KELVRA_CALL unload_kelvra(void);
}
}  // namespace kelvralib_dll
