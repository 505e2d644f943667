// A label's child window: visible from its creation, painted through its
// update region, which a move cuts to the new size without a repaint.
#include <algorithm>

#include "vcl/sim/backend.h"

namespace vcl::sim {

WindowHandle SimLabelWindows::Create(WindowHandle form, const TRect& bounds, LabelSink& sink) {
  const WindowHandle handle = world_.NewWindow(world_.settings.LabelWindows);
  if (!handle) return 0;
  World::Window& w = world_.windows[handle];
  w.label = &sink;
  w.parent = form;
  w.bounds = bounds;
  w.visible = true;
  w.invalid = {0, 0, bounds.Width, bounds.Height};
  return handle;
}

void SimLabelWindows::SetText(WindowHandle label, const String& text) {
  world_.WindowOf(label).text = text;
}

// As MoveWindow without a repaint: nothing new is marked for painting, and
// what was marked is cut to the new size.
void SimLabelWindows::Move(WindowHandle label, const TRect& bounds) {
  world_.Record(CallKind::MoveLabel, label);
  World::Window& w = world_.WindowOf(label);
  w.bounds = bounds;
  w.invalid.Width = std::min(w.invalid.Width, bounds.Width);
  w.invalid.Height = std::min(w.invalid.Height, bounds.Height);
}

void SimLabelWindows::Invalidate(WindowHandle label) {
  world_.Record(CallKind::Invalidate, label);
  World::Window& w = world_.WindowOf(label);
  w.invalid = {0, 0, w.bounds.Width, w.bounds.Height};  // the region lies within: this is the union
}

void SimLabelWindows::Update(WindowHandle label) {
  world_.Record(CallKind::Update, label);
  world_.PaintIfInvalid(label);
}

void SimLabelWindows::Destroy(WindowHandle label) {
  world_.Destroying();
  world_.windows.erase(label);
}

}  // namespace vcl::sim
