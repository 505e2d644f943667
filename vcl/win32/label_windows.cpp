// The label's child window. It keeps the one font it draws with and makes a
// new one only when the label's font has changed, releasing the old. What
// the label composes is drawn off the screen and copied on at once.
#include "vcl/win32/backend.h"
#include "vcl/win32/gdi.h"
#include "vcl/win32/off_screen.h"
#include "vcl/win32/outline_font.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

constexpr wchar_t kLabelClass[] = L"TLabel";

// The request a font description makes, as the system's mapper takes it;
// the face name copied from its view, with nothing allocated.
LOGFONTW LogFontOf(const FontSpec& s) {
  LOGFONTW font = PlainLogFont(L"", s.Height, s.Charset);
  s.Name.copy(font.lfFaceName, LF_FACESIZE - 1);  // the rest stays zero
  return font;
}

// The window's own state, made with it and freed with it.
struct LabelWindow {
  explicit LabelWindow(LabelSink& s) : sink(s) {}

  LabelSink& sink;
  FontSpec spec;
  GdiFont font;

  // Realised in the paint's DC, which tells a bitmap font from an outline one.
  HFONT FontFor(HDC dc, const FontSpec& wanted) {
    if (!font.Get() || !(spec == wanted)) {
      font.Reset(CreateFontAtHeight(dc, LogFontOf(wanted)));
      spec = wanted;
    }
    return font.Get();
  }
};

class DcCanvas final : public Canvas {
 public:
  DcCanvas(HDC dc, LabelWindow& window) : dc_(dc), window_(window) {}

  // A canvas serves one paint: after a draw that threw, the paint ends.
  void Composed(const TRect& area, FunctionRef draw) override {
    OffScreen off(dc_, area.Left + area.Width, area.Top + area.Height);
    const HDC window = dc_;
    dc_ = off.Dc();
    draw();
    dc_ = window;
    off.Present();
  }

  void PaintText(const TRect& a, TColor background, const String& text, const FontSpec& font,
                 unsigned flags) override {
    RECT r = ToRect(a);
    SetDCBrushColor(dc_, ToColorRef(background));
    FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    Selected selected(dc_, window_.FontFor(dc_, font));
    SetTextColor(dc_, ToColorRef(font.Color));
    SetBkMode(dc_, TRANSPARENT);
    UINT format = DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
    if (flags & CentreHorizontally) format |= DT_CENTER;
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, format);
  }

 private:
  HDC dc_;
  LabelWindow& window_;
};

LRESULT LabelMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LabelWindow& window) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint fills the whole area itself
    case WM_PAINT: {
      PaintScope paint(hwnd);
      DcCanvas canvas(paint.Dc(), window);
      window.sink.Paint(canvas);
      return 0;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the mouse belongs to the form
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

WindowHandle Win32LabelWindows::Create(WindowHandle form, const TRect& b, LabelSink& sink) {
  constexpr WNDPROC proc = WindowProc<LabelWindow, LabelMessage, StateOwner::Window>;
  if (!RegisterClassOnce(kLabelClass, proc, nullptr)) return 0;
  auto window = std::make_unique<LabelWindow>(sink);
  HWND hwnd = CreateWindowExW(0, kLabelClass, L"", WS_CHILD | WS_VISIBLE, b.Left, b.Top, b.Width,
                              b.Height, ToHwnd(form), nullptr, GetModuleHandleW(nullptr), &window);
  return ToHandle(hwnd);
}

// Its paint draws the text; the window holds it for the system to read.
void Win32LabelWindows::SetText(WindowHandle label, const String& text) {
  SetWindowTextW(ToHwnd(label), text.c_str());
}

void Win32LabelWindows::Move(WindowHandle label, const TRect& b) {
  MoveWindow(ToHwnd(label), b.Left, b.Top, b.Width, b.Height, FALSE);
}

// With an erase, which the label answers with nothing: its paint fills the
// whole area.
void Win32LabelWindows::Invalidate(WindowHandle label) {
  InvalidateRect(ToHwnd(label), nullptr, TRUE);
}

void Win32LabelWindows::Update(WindowHandle label) {
  UpdateWindow(ToHwnd(label));
}

void Win32LabelWindows::Destroy(WindowHandle label) {
  ::DestroyWindow(ToHwnd(label));
}

}  // namespace vcl::win32
