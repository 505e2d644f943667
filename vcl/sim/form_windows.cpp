// The form's window as Windows treats a program's main window: creation
// reports the first size, showing exposes the children, and a minimised form
// has no client area.
#include <algorithm>

#include "vcl/sim/backend.h"

namespace vcl::sim {

WindowHandle SimFormWindows::Create(const FormParams& p, FormSink& sink) {
  const WindowHandle handle = world_.NewWindow(world_.settings.FormWindows);
  if (!handle) return 0;
  World::Window& w = world_.windows[handle];
  w.form = &sink;
  w.text = p.Caption;
  w.bounds = w.normal = {p.Left, p.Top, p.Width, p.Height};
  world_.forms.push_back(handle);
  // As a real system does, creation already reports the first size.
  const TRect client = ClientRect(handle);
  sink.ClientSizeChanged(client.Width, client.Height);
  return handle;
}

// As ShowWindow treats a program's first window.
void SimFormWindows::Show(WindowHandle form, ShowCommand command) {
  World::Window& w = world_.WindowOf(form);
  switch (command) {
    case ShowCommand::Hide:
      w.visible = false;
      return;
    case ShowCommand::Show:
    case ShowCommand::ShowNoActivate:
      break;  // in the state it is in
    case ShowCommand::Default:
    case ShowCommand::Normal:
    case ShowCommand::NoActivate:
    case ShowCommand::Restore:
      w.minimized = w.maximized = false;
      break;
    case ShowCommand::Maximized:
      w.minimized = false;
      w.maximized = true;
      break;
    case ShowCommand::Minimized:
    case ShowCommand::Minimize:
    case ShowCommand::MinNoActive:
    case ShowCommand::ForceMinimize:
      w.minimized = true;
      break;
  }
  w.visible = true;
  // Shown, every child is exposed: all of it is to be painted, once, at the
  // size the window is shown at. Then, as UpdateWindow does, what is still
  // invalid paints now, before the loop runs.
  world_.ExposeChildren(form);
  world_.Place(form);
  for (auto& [handle, window] : world_.windows) {
    if (window.parent == form) world_.PaintIfInvalid(handle);
  }
}

void SimFormWindows::SetTitle(WindowHandle form, const String& title) {
  world_.WindowOf(form).text = title;
  if (form == world_.MainWindow()) world_.captions.push_back({world_.now, title});
}

void SimFormWindows::SetBounds(WindowHandle form, const TRect& bounds) {
  World::Window& w = world_.WindowOf(form);
  w.bounds = bounds;
  if (w.minimized) {
    w.bounds = World::kIconBounds;  // it moves the icon: where a restore puts it stays
    return;
  }
  if (!w.maximized) w.normal = w.bounds;
  const TRect client = ClientRect(form);
  w.form->ClientSizeChanged(client.Width, client.Height);
}

FormPlacement SimFormWindows::Placement(WindowHandle form) {
  const World::Window& w = world_.WindowOf(form);
  const WindowState state = w.minimized   ? WindowState::Minimized
                            : w.maximized ? WindowState::Maximized
                                          : WindowState::Normal;
  return {state, w.normal};
}

void SimFormWindows::SetRestoredBounds(WindowHandle form, const TRect& bounds) {
  World::Window& w = world_.WindowOf(form);
  w.normal = bounds;
  if (!w.minimized && !w.maximized) world_.Place(form);
}

void SimFormWindows::Destroy(WindowHandle form) {
  world_.Destroying();
  world_.windows.erase(form);
  auto& forms = world_.forms;
  forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

}  // namespace vcl::sim
