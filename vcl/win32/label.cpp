// The label's child window. It keeps the one font it draws with and makes a
// new one only when the label's font has changed, releasing the old.
#include "vcl/win32/backend.h"
#include "vcl/win32/gdi.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

constexpr wchar_t kLabelClass[] = L"TLabel";

struct LabelWindow {
  LabelSink* sink;
  FontSpec spec;
  GdiFont font;

  HFONT FontFor(const FontSpec& wanted) {
    if (!font.Get() || !(spec == wanted)) {
      const FontSpec& s = wanted;
      font.Reset(CreateFontW(s.Height, 0, 0, 0, s.Style.Bold ? FW_BOLD : FW_NORMAL, s.Style.Italic,
                             s.Style.Underline, s.Style.StrikeOut, s.Charset, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             s.Name.c_str()));
      spec = wanted;
    }
    return font.Get();
  }
};

class DcCanvas final : public Canvas {
 public:
  DcCanvas(HDC dc, LabelWindow& window) : dc_(dc), window_(window) {}

  void PaintText(const TRect& a, TColor background, const String& text, const FontSpec& font,
                 unsigned flags) override {
    RECT r{a.Left, a.Top, a.Left + a.Width, a.Top + a.Height};
    SetDCBrushColor(dc_, ToColorRef(background));
    FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    Selected selected(dc_, window_.FontFor(font));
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

LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) AttachState(hwnd, lParam);
  LabelWindow* window = StateOf<LabelWindow>(hwnd);
  if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint fills the whole area itself
    case WM_PAINT: {
      PaintScope paint(hwnd);
      DcCanvas canvas(paint.Dc(), *window);
      window->sink->Paint(canvas);
      return 0;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the mouse belongs to the form
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      delete window;
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

WindowHandle Win32Backend::CreateLabel(WindowHandle parent, const TRect& b, LabelSink& sink) {
  RegisterClassOnce(kLabelClass, LabelProc, nullptr);
  auto* window = new LabelWindow{&sink, {}, {}};
  HWND hwnd = CreateWindowExW(0, kLabelClass, L"", WS_CHILD | WS_VISIBLE, b.Left, b.Top, b.Width,
                              b.Height, ToHwnd(parent), nullptr, GetModuleHandleW(nullptr), window);
  if (!hwnd) delete window;
  return ToHandle(hwnd);
}

void Win32Backend::SetBounds(WindowHandle label, const TRect& b) {
  MoveWindow(ToHwnd(label), b.Left, b.Top, b.Width, b.Height, FALSE);
}

}  // namespace vcl::win32
