// Loaded into the program's process by the probe, which starts
// ApplySysColors there as a thread: Wine 8 keeps each process's system
// colours to itself, so a change must be made inside the process that is to
// see it. SetSysColors then tells every top-level window, as on Windows.
#include <windows.h>

// What the probe writes into the program's memory for one change.
struct ColourChange {
  int count;
  int elements[2];
  COLORREF values[2];
};

extern "C" __declspec(dllexport) DWORD WINAPI ApplySysColors(void* data) {
  const auto* change = static_cast<const ColourChange*>(data);
  return SetSysColors(change->count, change->elements, change->values) ? 1 : 0;
}
