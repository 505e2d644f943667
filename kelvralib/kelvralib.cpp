// Stand-in for the sensor library: a simulated room thermometer, so the
// program can run without the hardware. It opens only at the first parallel
// port and answers 0 to anything out of order.
#include <windows.h>

#include <cmath>

#include "sensor/kelvralib_abi.h"

namespace {

constexpr std::int32_t kPort = 888;

struct Sensor {
  bool open = false;
  DWORD openedAt = 0;
  unsigned noise = 0;
};

Sensor sensor;

// A slow swing of about a degree over ten minutes around 21.5, plus a
// tenth of jitter now and then.
std::uint16_t Reading() {
  const double minutes = (GetTickCount() - sensor.openedAt) / 60000.0;
  sensor.noise = sensor.noise * 1103515245u + 12345u;
  const int jitter = static_cast<int>((sensor.noise >> 16) % 3) - 1;
  const double tenths = 215.0 + 10.0 * std::sin(minutes * 2.0 * 3.14159265358979 / 10.0);
  return static_cast<std::uint16_t>(std::lround(tenths) + jitter);
}

}  // namespace

namespace kelvralib_dll {

std::uint8_t KELVRA_CALL load_kelvra(std::int32_t port) {
  if (sensor.open || port != kPort) return 0;
  sensor.open = true;
  sensor.openedAt = GetTickCount();
  sensor.noise = sensor.openedAt;
  return 1;
}

std::uint8_t KELVRA_CALL get_temp(std::int32_t selector, std::uint16_t* reading) {
  if (!sensor.open || selector != 0 || reading == nullptr) return 0;
  *reading = Reading();
  return 1;
}

std::uint8_t KELVRA_CALL unload_kelvra(void) {
  if (!sensor.open) return 0;
  sensor.open = false;
  return 1;
}

}  // namespace kelvralib_dll
