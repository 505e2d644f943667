// Entry point: bring up the application and its one window, then run.
#include "app/reading_window.h"

using namespace vcl;

int main() {
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const Exception& exception) {
    Application->ShowException(exception);
  }
  return 0;
}
