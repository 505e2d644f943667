// The port the program opens the sensor on: one number, which the program
// passes to load_kelvra and the tests and the kit's library check expect.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kSensorPort = 888;  // the first parallel port, LPT1
