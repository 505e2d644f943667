// The sensor library's binary interface: C linkage, exported undecorated.
// Status 1 means success; every other value is a failure. Declared __stdcall
// for the import library's names; the user's library may as well be __cdecl,
// which the guard's call (guard/guard.h) takes in its stride.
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
