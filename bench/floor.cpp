// The floor the thermometer's layer is measured against (bench/run): the
// thermometer's job in plain Win32, in one file, built with the program's
// compile and link options. What it lacks is the layer: components,
// properties, the stored description, the fault guard and the error box.
//
// One window of class TForm1 at 192,107, 165 x 102 at 96 ppi (scaled at the
// screen's density), in the button-face colour, holding a child of class
// TLabel that fills its client area and paints itself opaque, the text
// centred at the top on one line. Each new height gets a new "MS Sans Serif"
// font of half the client height in points, counted in 96-ppi pixels
// (its TrueType version where the system has it only as a bitmap, as the
// program does), and the label is repainted at once. The label's paint is
// composed off the screen and copied on in one, as the program's is:
// buffered paint where uxtheme.dll has it, else a memory DC and bitmap.
// The kelvralib.dll beside it is opened at 888 ("load Ok" or "load false")
// and read every 1000 ms, the timer re-armed after each read; a close
// releases it ("un load Ok") and pauses 2 s.
//
// Comparing with it only says something if it does the same job: `ctest -R
// floor` runs the program's rows of start, reading, layout and close against
// it under the program's file name (bench/CMakeLists.txt). In bench/run it
// reads the tests' scripted kelvralib.dll with the program's own script, so
// both get the same readings in the same order and repaint alike.
#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "sensor/kelvralib_abi.h"
#include "vcl/win32/outline_font.h"

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kLabelClass[] = L"TLabel";
constexpr UINT_PTR kTimerId = 1;
constexpr int kStoredPoints = 14;  // the label's font until the first sizing

// The label's font: replaced for every new height, the old one deleted.
class Font {
 public:
  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() { Reset(nullptr); }

  void Reset(HFONT font) {
    if (font_) DeleteObject(font_);
    font_ = font;
  }
  HFONT get() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

// The screen's DC and its pixels per inch, given back at the end of the statement that takes it.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)), ppi_(GetDeviceCaps(dc_, LOGPIXELSY)) {}
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  ~ScreenDc() { ReleaseDC(nullptr, dc_); }
  int ppi() const { return ppi_; }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  int ppi_;
};

struct State {
  HWND label = nullptr;
  wchar_t text[16] = L"Label1";  // what the label shows
  Font font;
  int char_height = 0;  // of the current font, in pixels
  int ppi = 96;
  wchar_t decimal = L'.';
};
State state;

void SetFontPoints(int points) {
  const int height = -MulDiv(points, state.ppi, 72);
  if (state.font.get() && height == state.char_height) return;
  const LOGFONTW font = vcl::win32::PlainLogFont(L"MS Sans Serif", height);
  state.font.Reset(vcl::win32::CreateFontAtHeight(ScreenDc().get(), font));
  state.char_height = height;
}

// raw / 10 in general format: "23.5", "24", "0.5".
void FormatTenths(std::uint16_t raw, wchar_t (&text)[16]) {
  wchar_t digits[8];
  int n = 0;
  unsigned whole = raw / 10u;
  do {
    digits[n++] = static_cast<wchar_t>(L'0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  int at = 0;
  while (n > 0) text[at++] = digits[--n];
  if (raw % 10 != 0) {
    text[at++] = state.decimal;
    text[at++] = static_cast<wchar_t>(L'0' + raw % 10);
  }
  text[at] = L'\0';
}

// uxtheme.dll's buffered paint (Vista on), looked up at the start; all null before.
struct BufferedPaint {
  using Init = HRESULT(WINAPI*)();
  using Begin = HANDLE(WINAPI*)(HDC, const RECT*, int, void*, HDC*);
  using End = HRESULT(WINAPI*)(HANDLE, BOOL);
  Init init = nullptr;
  Init uninit = nullptr;
  Begin begin = nullptr;
  End end = nullptr;
};
BufferedPaint buffered;

template <class F>
F Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

void LookUpBufferedPaint() {
  wchar_t path[MAX_PATH];
  const UINT length = GetSystemDirectoryW(path, MAX_PATH - 16);
  if (length == 0 || length >= MAX_PATH - 16) return;
  std::wcscpy(path + length, L"\\uxtheme.dll");
  HMODULE uxtheme = LoadLibraryW(path);  // kept until the process ends
  if (!uxtheme) return;
  buffered.init = Lookup<BufferedPaint::Init>(uxtheme, "BufferedPaintInit");
  buffered.uninit = Lookup<BufferedPaint::Init>(uxtheme, "BufferedPaintUnInit");
  buffered.begin = Lookup<BufferedPaint::Begin>(uxtheme, "BeginBufferedPaint");
  buffered.end = Lookup<BufferedPaint::End>(uxtheme, "EndBufferedPaint");
  if (!buffered.init || !buffered.uninit || !buffered.begin || !buffered.end ||
      FAILED(buffered.init()))
    buffered = {};
}

void DrawLabel(HWND hwnd, HDC dc, const RECT& area) {
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  wchar_t text[32];
  const int length = GetWindowTextW(hwnd, text, 32);
  HGDIOBJ previous = SelectObject(dc, state.font.get());
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text, length, const_cast<RECT*>(&area),
            DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
}

// Drawn off the screen, then copied on in one.
void PaintLabel(HWND hwnd, HDC dc) {
  RECT area;
  GetClientRect(hwnd, &area);
  HDC off = nullptr;
  HANDLE buffer =
      buffered.begin ? buffered.begin(dc, &area, 2 /* BPBF_TOPDOWNDIB */, nullptr, &off) : nullptr;
  if (buffer && off) {
    DrawLabel(hwnd, off, area);
    buffered.end(buffer, TRUE);
    return;
  }
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, area.right, area.bottom);
  if (memory && bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    DrawLabel(hwnd, memory, area);
    BitBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
  } else {
    DrawLabel(hwnd, dc, area);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint fills the whole area itself
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      PaintLabel(hwnd, dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the mouse belongs to the form
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Read(HWND form) {
  KillTimer(form, kTimerId);
  std::uint16_t raw = 0;
  if (kelvralib_dll::get_temp(0, &raw) == 1) {
    wchar_t text[16];
    FormatTenths(raw, text);
    // The same reading again leaves the label as it is.
    if (std::wcscmp(text, state.text) != 0) {
      std::wcscpy(state.text, text);
      SetWindowTextW(state.label, text);
      InvalidateRect(state.label, nullptr, FALSE);
    }
  }
  SetTimer(form, kTimerId, 1000, nullptr);
}

void Close(HWND form) {
  KillTimer(form, kTimerId);
  if (kelvralib_dll::unload_kelvra() == 1) {
    SetWindowTextW(form, L"un load Ok");
    // Wine repaints a caption only when the frame is redrawn; the zero wait
    // lets it reach the screen before the pause.
    RedrawWindow(form, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  }
  Sleep(2000);
  DestroyWindow(form);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetFontPoints(kStoredPoints);
      state.label = CreateWindowExW(0, kLabelClass, state.text, WS_CHILD | WS_VISIBLE, 0, 0, 157,
                                    75, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
      return state.label ? 0 : -1;
    case WM_SIZE: {
      const int width = LOWORD(lParam), height = HIWORD(lParam);
      MoveWindow(state.label, 0, 0, width, height, TRUE);
      SetFontPoints(MulDiv(height, 96, state.ppi) / 2);
      InvalidateRect(state.label, nullptr, FALSE);
      UpdateWindow(state.label);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kTimerId) Read(hwnd);
      return 0;
    case WM_CLOSE:
      Close(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Register(const wchar_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace

int main() {
  state.ppi = ScreenDc().ppi();
  wchar_t decimal[4];
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 4) > 0)
    state.decimal = decimal[0];
  LookUpBufferedPaint();
  if (!Register(kLabelClass, LabelProc, nullptr) ||
      !Register(kFormClass, FormProc, GetSysColorBrush(COLOR_BTNFACE)))
    return 1;
  HWND form = CreateWindowExW(0, kFormClass, L"Form1", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 192,
                              107, MulDiv(165, state.ppi, 96), MulDiv(102, state.ppi, 96), nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!form) return 1;
  const bool opened = kelvralib_dll::load_kelvra(888) == 1;
  SetWindowTextW(form, opened ? L"load Ok" : L"load false");
  if (opened) SetTimer(form, kTimerId, 1000, nullptr);
  ShowWindow(form, SW_SHOWNORMAL);
  UpdateWindow(form);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (buffered.uninit) buffered.uninit();
  return 0;
}
