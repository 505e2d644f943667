// GetGuiResources counts what the program holds: a font, brush or DC not
// released, or a window not destroyed, on any road a round takes, shows as
// one more after each round.
#include "handle_steps.h"

#include <windows.h>

#include <string>

#include "density.h"
#include "layout_steps.h"
#include "steps.h"

namespace probe {
using namespace test_support;
namespace {

struct GuiObjects {
  DWORD gdi;
  DWORD user;
};

GuiObjects CountGuiObjects(Session& s) {
  return {GetGuiResources(s.program().handle(), GR_GDIOBJECTS),
          GetGuiResources(s.program().handle(), GR_USEROBJECTS)};
}

// Two readings, a larger window and back, half as dense again and back.
void Round(Session& s, size_t& reads) {
  reads += 2;
  s.report.Require(s.WaitCalls("get_temp", reads, 2 * 1200 + 2000),
                   std::to_string(reads) + " get_temp calls are made");
  RECT client{};
  GetClientRect(s.form(), &client);
  ResizeClient(s, client.right + client.right / 2, client.bottom + client.bottom / 2);
  ResizeClient(s, client.right, client.bottom);
  const int own = WindowPixelsPerInch(s.form());
  for (int to : {own * 3 / 2, own}) {
    const int from = WindowPixelsPerInch(s.form());
    s.report.Require(
        SendDensityChange(s.program().handle(), s.form(), to, Suggested(s.form(), from, to), 3000),
        "the program answers WM_DPICHANGED for " + std::to_string(to) + " ppi");
  }
}

}  // namespace

void HandlesStayFlat(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  size_t reads = 0;
  Round(s, reads);
  const GuiObjects warm = CountGuiObjects(s);
  for (int round = 0; round < 3; ++round) Round(s, reads);
  const GuiObjects after = CountGuiObjects(s);
  if (warm.gdi == 0 && warm.user == 0) {
    s.report.PartNotRunHere(
        "GDI and USER objects counted: the system answers 0 for them (GetGuiResources)");
  } else {
    s.report.Expect(after.gdi == warm.gdi,
                    "after three rounds the program holds " + std::to_string(warm.gdi) +
                        " GDI objects, as after the first",
                    std::to_string(after.gdi));
    s.report.Expect(after.user == warm.user,
                    "and " + std::to_string(warm.user) + " USER objects, as after the first",
                    std::to_string(after.user));
  }
  CloseAndExpectExit(s);
}

}  // namespace probe
