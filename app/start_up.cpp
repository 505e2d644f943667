#include "app/start_up.h"

#include "app/reading_window.h"

using namespace vcl;

int RunProgram(Backend& platform) {
  TApplication application(platform);
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (...) {
    Application->ShowCurrentException();
    return 1;
  }
  return 0;
}
