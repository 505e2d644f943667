// Entry point: bring up the application and its one window on Windows, then run.
#include "app/reading_window.h"
#include "vcl/win32/backend.h"

using namespace vcl;

int main() {
  win32::Win32Backend windows;
  TApplication application(windows);
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const Exception& exception) {
    Application->ShowException(exception);
  }
  return 0;
}
