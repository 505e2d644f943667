#include "window_class_steps.h"

#include <memory>
#include <string>
#include <utility>

#include "desktop.h"
#include "handles.h"
#include "in_program.h"
#include "remote.h"

namespace probe {
using namespace test_support;
namespace {

// The exe's icon resource at width x height, as LoadIcon picks it from the
// group; drawn into `picture`.
bool DrawExeIcon(const std::wstring& exe, IconPicture& picture) {
  const LoadedModule module(LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return false;
  const OwnIcon icon(static_cast<HICON>(
      LoadImageW(module.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, picture.width, picture.height, 0)));
  return icon && DrawIconPixels(icon.get(), {picture.width, picture.height}, picture.pixels);
}

}  // namespace

void ExpectOwnIcon(Session& s) {
  auto shown = std::make_unique<IconPicture>();
  shown->window = s.form();
  RemoteMemory remote(s.program().handle(), shown.get(), sizeof *shown);
  s.report.Require(remote.get() != nullptr, "a picture is made in the program's memory");
  const auto drawn = RunInProgram(s.program().handle(), "DrawClassIcon", remote.get());
  if (!drawn) remote.Keep();
  s.report.Require(drawn == 1u && remote.Read(shown.get(), sizeof *shown),
                   "the window's class has an icon, drawn inside the program",
                   drawn ? "answer " + std::to_string(*drawn) : "no answer");
  auto own = std::make_unique<IconPicture>();
  own->width = shown->width;
  own->height = shown->height;
  s.report.Require(DrawExeIcon(s.dir() + L"\\thermometer.exe", *own),
                   "thermometer.exe has icon resource 1 at " + std::to_string(own->width) + "x" +
                       std::to_string(own->height));
  int differing = 0;
  for (int i = 0; i < own->width * own->height; ++i)
    differing += (own->pixels[i] & 0xFFFFFF) != (shown->pixels[i] & 0xFFFFFF);
  s.report.Expect(
      differing == 0, "the window shows the program's own icon",
      std::to_string(differing) + " of " + std::to_string(own->width * own->height) + " px differ");
}

void ExpectArrowCursor(Session& s) {
  for (const auto& [window, name] : {std::pair{s.form(), "form"}, {LabelOf(s.form()), "label"}}) {
    const auto arrow = RunInProgram(s.program().handle(), "ClassCursorIsArrow", window);
    s.report.Expect(arrow == 1u, std::string("over the ") + name + " the pointer is the arrow",
                    arrow ? (*arrow ? "yes" : "another cursor") : "no answer");
  }
}

}  // namespace probe
