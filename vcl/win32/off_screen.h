// A paint composed off the screen, so that it reaches the window in one
// copy: buffered paint (uxtheme.dll, Vista on, looked up when the program
// runs), else a memory DC and bitmap of the window's format, else (no GDI
// objects left) straight onto the window.
#pragma once

#include <windows.h>

#include "vcl/win32/gdi.h"

namespace vcl::win32 {

// The area of width x height at the target's origin is drawn in Dc();
// Present() puts it on the target in one copy. Gone without Present(),
// nothing reaches the target.
class OffScreen {
 public:
  OffScreen(HDC target, int width, int height);
  ~OffScreen();
  OffScreen(const OffScreen&) = delete;
  OffScreen& operator=(const OffScreen&) = delete;

  HDC Dc() const { return dc_; }
  void Present();

 private:
  HDC target_;
  int width_;
  int height_;
  HANDLE buffer_ = nullptr;  // the buffered paint's, or none
  MemoryDc memory_;          // the memory DC's road, or none
  GdiBitmap bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  HDC dc_;
};

}  // namespace vcl::win32
