#include "maximised_drawing.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "desktop.h"
#include "handles.h"
#include "pixels.h"
#include "system_frame.h"

namespace probe {
using namespace test_support;
namespace {

constexpr wchar_t kPatternClass[] = L"ProbeMaximisedPattern";
// The pattern repeats every 32 px: an offset is read modulo that, within 16
// either way. Five bits a channel survive a 16-bit screen.
constexpr int kPeriod = 32;
constexpr std::uint32_t kKeptBits = 0xF8F8F8;
// How long a found offset must stay before it counts: not a window on its way.
constexpr double kSettledMs = 500;

std::uint32_t PatternAt(int x, int y) {
  return static_cast<std::uint32_t>(((x % kPeriod) << 19) | ((y % kPeriod) << 11) | 0x80);
}

LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = PatternAt(x, y);
  const BITMAPINFO info = TopDownInfo(width, height);
  SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  EndPaint(window, &paint);
  return 0;
}

int Wrapped(int d) {
  d = ((d % kPeriod) + kPeriod) % kPeriod;
  return d >= kPeriod / 2 ? d - kPeriod : d;
}

// True if `shown` is the pattern moved by dx, dy: all but 1% of the pixels
// where both lie, and those at least half the picture.
bool PatternMovedBy(const Image& shown, int dx, int dy) {
  long overlap = 0, differing = 0;
  for (int y = std::max(0, dy); y < std::min(shown.height, shown.height + dy); ++y)
    for (int x = std::max(0, dx); x < std::min(shown.width, shown.width + dx); ++x) {
      ++overlap;
      if ((shown.At(x, y) & kKeptBits) != (PatternAt(x - dx, y - dy) & kKeptBits)) ++differing;
    }
  return 2 * overlap >= static_cast<long>(shown.width) * shown.height && differing * 100 <= overlap;
}

// Where the pattern lies in `shown`, read at a few places (another window
// may cover one) and proved over the whole picture; nothing if it is not there.
std::optional<POINT> PatternOffset(const Image& shown) {
  if (shown.width < kPeriod || shown.height < kPeriod) return std::nullopt;
  for (const int fx : {1, 2, 3})
    for (const int fy : {1, 2, 3}) {
      const int x = shown.width * fx / 4, y = shown.height * fy / 4;
      const std::uint32_t pixel = shown.At(x, y);
      const POINT offset{Wrapped(x - static_cast<int>(pixel >> 19 & 31)),
                         Wrapped(y - static_cast<int>(pixel >> 11 & 31))};
      if (PatternMovedBy(shown, offset.x, offset.y)) return offset;
    }
  return std::nullopt;
}

bool Zero(const POINT& p) {
  return p.x == 0 && p.y == 0;
}

// Where the window's pattern shows, from where the system puts its client
// area: at once when in place, else once it has stayed put; nothing if not found.
std::optional<POINT> ShownOffset(HWND window) {
  std::optional<POINT> offset;
  double since = 0;
  WaitUntil(
      [&] {
        PumpOwnMessages();
        const auto now = PatternOffset(CaptureScreen(ScreenRectOfClient(window)));
        if (!now || !offset || now->x != offset->x || now->y != offset->y) since = NowMs();
        offset = now;
        return offset && (Zero(*offset) || NowMs() - since >= kSettledMs);
      },
      3000, 20);
  return offset;
}

}  // namespace

MaximisedDrawing CheckMaximisedDrawing() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = PatternProc;
  wc.hInstance = instance;
  wc.lpszClassName = kPatternClass;
  RegisterClassW(&wc);  // fails harmlessly when an earlier check made it
  const OwnWindow own(CreateWindowExW(0, kPatternClass, L"the probe's maximised window",
                                      kStoredStyle, 100, 100, 300, 200, nullptr, nullptr, instance,
                                      nullptr));
  if (!own) return {};
  // Normal first, well inside the screen: the pattern and its reading are
  // proved where the system draws right, or no fault is claimed.
  ShowWindow(own.get(), SW_SHOWNORMAL);
  UpdateWindow(own.get());
  const auto normal = ShownOffset(own.get());
  if (!normal || !Zero(*normal)) return {};
  ShowWindow(own.get(), SW_SHOWMAXIMIZED);
  UpdateWindow(own.get());
  const auto maximised = ShownOffset(own.get());
  if (!maximised || Zero(*maximised) || !IsZoomed(own.get())) return {};
  RECT window{};
  GetWindowRect(own.get(), &window);
  return {"the probe's own maximised window of the same style shows its client area " +
          std::to_string(maximised->x) + "," + std::to_string(maximised->y) +
          " px (right, down) from where the system says it is, " +
          Place(ScreenRectOfClient(own.get())) + " (ClientToScreen, GetClientRect; GetWindowRect " +
          Place(window) + "), and its normal window where it says"};
}

bool DrawsMaximisedRight(Session& s, const MaximisedDrawing& system, const std::string& what) {
  if (!system.fault) return true;
  s.report.PartNotRunHere(what + ": " + *system.fault);
  return false;
}

}  // namespace probe
