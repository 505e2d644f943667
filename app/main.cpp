// Entry point: the program on Windows.
#include "app/start_up.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/process_start.h"

int main() {
  vcl::win32::PrepareProcess();
  vcl::win32::Win32Backend windows;
  return RunProgram(windows);
}
