#include "window_class_steps.h"

#include <memory>
#include <string>
#include <utility>

#include "density.h"
#include "desktop.h"
#include "handles.h"
#include "in_program.h"
#include "remote.h"

namespace probe {
using namespace test_support;
namespace {

// The exe's icon resource at width x height, as LoadImage picks it from the
// group; drawn into `picture`.
bool DrawExeIcon(HMODULE exe, IconPicture& picture) {
  const OwnIcon icon(static_cast<HICON>(
      LoadImageW(exe, MAKEINTRESOURCEW(1), IMAGE_ICON, picture.width, picture.height, 0)));
  return icon && DrawIconPixels(icon.get(), {picture.width, picture.height}, picture.pixels);
}

// Whether the exe's icon group has an image drawn for `side`.
bool HasImageOfSide(HMODULE exe, int side) {
  const HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  const HGLOBAL data = found ? LoadResource(exe, found) : nullptr;
  if (!data) return false;
  const auto* group = static_cast<const unsigned char*>(LockResource(data));
  const DWORD size = SizeofResource(exe, found);
  for (DWORD at = 6; at + 14 <= size; at += 14)
    if ((group[at] ? group[at] : 256) == side) return true;
  return false;
}

// The side Windows gives the icon at the window's density: the metric at
// that density from Windows 10 1607 on, the system's own before (its title
// bars stay at the sign-in density there).
int IconSideAt(int metric, int ppi) {
  using MetricsForDpi = int(WINAPI*)(int, UINT);
  const auto forDpi = User32Function<MetricsForDpi>("GetSystemMetricsForDpi");
  return forDpi ? forDpi(metric, static_cast<UINT>(ppi)) : GetSystemMetrics(metric);
}

struct ShownIcon {
  WPARAM which;
  int metric;
  const char* where;
};

// The window's own icon at `which`, drawn inside the program: its size the
// density's, and its pixels the exe's image drawn for that size.
void ExpectIcon(Session& s, HMODULE exe, const ShownIcon& icon, int ppi) {
  const int side = IconSideAt(icon.metric, ppi);
  const std::string where = icon.where;
  auto shown = std::make_unique<IconPicture>();
  shown->window = s.form();
  shown->which = icon.which;
  RemoteMemory remote(s.program().handle(), shown.get(), sizeof *shown);
  s.report.Require(remote.get() != nullptr, "a picture is made in the program's memory");
  const auto drawn = RunInProgram(s.program().handle(), "DrawWindowIcon", remote.get());
  if (!drawn) remote.Keep();
  s.report.Require(
      drawn == 1u && remote.Read(shown.get(), sizeof *shown),
      "the " + where + " shows the window's own icon, drawn inside the program",
      drawn ? (*drawn == 0 ? "none set: the class's" : "answer " + std::to_string(*drawn))
            : "no answer");
  const std::string px = std::to_string(side) + "x" + std::to_string(side);
  s.report.Expect(
      shown->width == side && shown->height == side,
      "the " + where + "'s icon is " + px + " px, its size at " + std::to_string(ppi) + " ppi",
      std::to_string(shown->width) + "x" + std::to_string(shown->height));
  if (shown->width != side || shown->height != side) return;
  if (!HasImageOfSide(exe, side)) {
    s.report.PartNotRunHere("the " + where + "'s icon pixels at " + px +
                            ": the exe has no image of that size, which the system shrinks");
    return;
  }
  auto own = std::make_unique<IconPicture>();
  own->width = own->height = side;
  s.report.Require(DrawExeIcon(exe, *own), "thermometer.exe has icon resource 1 at " + px);
  int differing = 0;
  for (int i = 0; i < side * side; ++i)
    differing += (own->pixels[i] & 0xFFFFFF) != (shown->pixels[i] & 0xFFFFFF);
  s.report.Expect(differing == 0, "the " + where + " shows the program's own icon drawn for " + px,
                  std::to_string(differing) + " of " + std::to_string(side * side) + " px differ");
}

}  // namespace

void ExpectOwnIcon(Session& s, int ppi) {
  const std::wstring path = s.dir() + L"\\thermometer.exe";
  const LoadedModule exe(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  s.report.Require(exe.get() != nullptr, "thermometer.exe opens as a file of resources");
  s.report.Require(ParkInProgram(s.program().handle(), s.form()),
                   "in_program.dll is loaded into the program by its own thread");
  for (const ShownIcon& icon :
       {ShownIcon{ICON_SMALL, SM_CXSMICON, "title bar"}, ShownIcon{ICON_BIG, SM_CXICON, "taskbar"}})
    ExpectIcon(s, exe.get(), icon, ppi);
}

void ExpectArrowCursor(Session& s) {
  for (const auto& [window, name] : {std::pair{s.form(), "form"}, {LabelOf(s.form()), "label"}}) {
    const auto arrow = RunInProgram(s.program().handle(), "ClassCursorIsArrow", window);
    s.report.Expect(arrow == 1u, std::string("over the ") + name + " the pointer is the arrow",
                    arrow ? (*arrow ? "yes" : "another cursor") : "no answer");
  }
}

}  // namespace probe
