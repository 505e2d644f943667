#include "console.h"

#include <windows.h>

#include "text.h"

namespace kit {

void ConsoleLine(const std::string& text) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(out, &mode)) {
    const std::wstring wide = test_support::Wide(text) + L"\r\n";
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    const std::string bytes = text + "\r\n";
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}

void KeepConsoleOpen() {
  DWORD mode = 0, processes[4];
  // A console of its own holds the .cmd's cmd.exe and us; one a user typed
  // in holds their cmd.exe too.
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
      GetConsoleProcessList(processes, 4) > 2)
    return;
  ConsoleLine("Press a key to close this window.");
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(in);
  INPUT_RECORD input;
  DWORD read = 0;
  while (ReadConsoleInputW(in, &input, 1, &read) && read == 1)
    if (input.EventType == KEY_EVENT && input.Event.KeyEvent.bKeyDown) return;
}

}  // namespace kit
