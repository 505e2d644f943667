#include "vcl/win32/off_screen.h"

#include "vcl/types.h"
#include "vcl/win32/handles.h"

namespace vcl::win32 {
namespace {

using BufferedPaintInitFn = HRESULT(WINAPI*)();
using BeginBufferedPaintFn = HANDLE(WINAPI*)(HDC, const RECT*, int format, void* params, HDC*);
using EndBufferedPaintFn = HRESULT(WINAPI*)(HANDLE, BOOL updateTarget);
constexpr int kCompatibleBitmap = 0;  // BPBF_COMPATIBLEBITMAP

// uxtheme.dll's path in the system folder, the only place it is loaded from.
String UxthemePath() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return String(folder, length) + L"\\uxtheme.dll";
}

// The functions, looked up at the first label and kept until the program
// ends; all null before Vista.
struct BufferedPaint {
  BufferedPaint()
      : uxtheme(UxthemePath().c_str()),
        init(Function<BufferedPaintInitFn>(uxtheme.Get(), "BufferedPaintInit")),
        uninit(Function<BufferedPaintInitFn>(uxtheme.Get(), "BufferedPaintUnInit")),
        begin(Function<BeginBufferedPaintFn>(uxtheme.Get(), "BeginBufferedPaint")),
        end(Function<EndBufferedPaintFn>(uxtheme.Get(), "EndBufferedPaint")) {}
  bool Usable() const { return init && uninit && begin && end; }

  Library uxtheme;
  BufferedPaintInitFn init;
  BufferedPaintInitFn uninit;
  BeginBufferedPaintFn begin;
  EndBufferedPaintFn end;
};

const BufferedPaint& Api() {
  static const BufferedPaint api;
  return api;
}

}  // namespace

BufferedPaintUse::BufferedPaintUse() {
  initialised_ = Api().Usable() && SUCCEEDED(Api().init());
}

BufferedPaintUse::~BufferedPaintUse() {
  if (initialised_) Api().uninit();
}

OffScreen::OffScreen(HDC target, const RECT& area) : target_(target), area_(area), dc_(target) {
  if (Api().Usable()) {
    HDC buffered = nullptr;
    buffer_ = Api().begin(target, &area, kCompatibleBitmap, nullptr, &buffered);
    if (buffer_ && buffered) {
      dc_ = buffered;
      return;
    }
    buffer_ = nullptr;  // failed (out of memory, say): the memory DC's road
  }
  memory_.Reset(CreateCompatibleDC(target));
  bitmap_.Reset(CreateCompatibleBitmap(target, area.right - area.left, area.bottom - area.top));
  if (!memory_.Get() || !bitmap_.Get()) return;  // no GDI objects left: straight on
  oldBitmap_ = SelectObject(memory_.Get(), bitmap_.Get());
  SetWindowOrgEx(memory_.Get(), area.left, area.top, nullptr);
  dc_ = memory_.Get();
}

void OffScreen::Present() {
  if (buffer_) {
    Api().end(buffer_, TRUE);
    buffer_ = nullptr;
  } else if (dc_ != target_) {
    BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, dc_,
           area_.left, area_.top, SRCCOPY);
  }
}

OffScreen::~OffScreen() {
  if (buffer_) Api().end(buffer_, FALSE);
  if (oldBitmap_) SelectObject(memory_.Get(), oldBitmap_);  // before the bitmap is deleted
}

}  // namespace vcl::win32
