// The loop, the pause and the error box on the virtual clock.
#include <new>

#include "vcl/sim/backend.h"

namespace vcl::sim {

String SimSystem::LocaleDecimalSeparator() {
  if (world_.settings.LocaleFails) throw std::bad_alloc();
  return world_.settings.DecimalSeparator;
}

void SimSystem::ShowErrorBox(WindowHandle, const String& text) {
  world_.errorBoxes.push_back(text);
  if (world_.settings.ErrorBoxStaysMs) world_.RunFor(world_.settings.ErrorBoxStaysMs, false);
}

void SimSystem::Sleep(unsigned milliseconds) {
  world_.sleepsAt.push_back(world_.now);
  world_.now += milliseconds;
}

System::Handled SimSystem::HandleMessage() {
  if (world_.quitQueued) {
    world_.quitQueued = false;
    return Handled::Quit;
  }
  return world_.RunNextEvent(world_.settings.GiveUpAt) ? Handled::Dispatched : Handled::NothingLeft;
}

void SimSystem::Quit() {
  world_.quitAsked = world_.quitQueued = true;
}

}  // namespace vcl::sim
