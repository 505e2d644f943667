#include "vcl/win32/off_screen.h"

#include "vcl/win32/handles.h"

namespace vcl::win32 {
namespace {

using BufferedPaintInitFn = HRESULT(WINAPI*)();
using BeginBufferedPaintFn = HANDLE(WINAPI*)(HDC, const RECT*, int format, void* params, HDC*);
using EndBufferedPaintFn = HRESULT(WINAPI*)(HANDLE, BOOL updateTarget);
constexpr int kTopDownDib = 2;  // BPBF_TOPDOWNDIB

// uxtheme.dll's buffered paint, readied once for the process as documented:
// looked up and BufferedPaintInit at the first paint, BufferedPaintUnInit
// when the program ends. Begin is null where it is missing (before Vista).
struct BufferedPaint {
  BufferedPaint()
      : uxtheme(LoadSystemLibrary(L"uxtheme.dll")),
        init(Function<BufferedPaintInitFn>(uxtheme.Get(), "BufferedPaintInit")),
        uninit(Function<BufferedPaintInitFn>(uxtheme.Get(), "BufferedPaintUnInit")),
        begin(Function<BeginBufferedPaintFn>(uxtheme.Get(), "BeginBufferedPaint")),
        end(Function<EndBufferedPaintFn>(uxtheme.Get(), "EndBufferedPaint")) {
    if (!init || !uninit || !end || FAILED(init())) begin = nullptr;
  }
  ~BufferedPaint() {
    if (begin) uninit();
  }
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;

  Library uxtheme;
  BufferedPaintInitFn init;
  BufferedPaintInitFn uninit;
  BeginBufferedPaintFn begin;
  EndBufferedPaintFn end;
};

const BufferedPaint& Buffered() {
  static const BufferedPaint api;
  return api;
}

}  // namespace

OffScreen::OffScreen(HDC target, int width, int height)
    : target_(target), width_(width), height_(height), dc_(target) {
  if (Buffered().begin) {
    const RECT area{0, 0, width, height};
    buffer_ = Buffered().begin(target, &area, kTopDownDib, nullptr, &dc_);
    if (buffer_) return;
    dc_ = target;  // it failed (out of memory, say): the memory DC's road
  }
  memory_.Reset(CreateCompatibleDC(target));
  bitmap_.Reset(CreateCompatibleBitmap(target, width, height));
  if (!memory_.Get() || !bitmap_.Get()) return;  // no GDI objects left: straight on
  oldBitmap_ = SelectObject(memory_.Get(), bitmap_.Get());
  dc_ = memory_.Get();
}

void OffScreen::Present() {
  if (buffer_) {
    Buffered().end(buffer_, TRUE);
    buffer_ = nullptr;
  } else if (dc_ != target_) {
    BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
  }
}

OffScreen::~OffScreen() {
  if (buffer_) Buffered().end(buffer_, FALSE);
  if (oldBitmap_) SelectObject(memory_.Get(), oldBitmap_);  // before the bitmap is deleted
}

}  // namespace vcl::win32
