// What the probe and in_program.dll pass through the program's memory, and
// how both draw an icon, so that the two drawings can be compared pixel for
// pixel.
#pragma once

#include <windows.h>

#include <cstring>

#include "handles.h"

// The event in_program.dll's parked thread (in_program.cpp) sets in the
// program's process `pid` as it starts its wait.
inline void ParkedEventName(DWORD pid, wchar_t (&name)[64]) {
  wsprintfW(name, L"Local\\in_program_parked_%lu", pid);
}

// SetSysColors' arguments for one change.
struct ColourChange {
  int count;
  int elements[2];
  COLORREF values[2];
};

// As large as the title bar's and taskbar's icons are at 400 %.
constexpr int kIconPictureSide = 128;

// An icon drawn onto a known background, top row first.
struct IconPicture {
  HWND window;   // whose icon
  WPARAM which;  // ICON_SMALL or ICON_BIG, for DrawWindowIcon
  int width;
  int height;
  DWORD pixels[kIconPictureSide * kIconPictureSide];
};

// The size of the icon's own image.
inline bool IconSize(HICON icon, SIZE& size) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  const test_support::GdiBitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bitmap{};
  const HBITMAP shape = colour ? colour.get() : mask.get();
  const bool ok = GetObjectW(shape, sizeof bitmap, &bitmap) != 0;
  size = {bitmap.bmWidth, colour ? bitmap.bmHeight : bitmap.bmHeight / 2};
  return ok;
}

// The icon at its own size onto a 32-bit picture filled with magenta first,
// which no icon of ours uses, so that where it is transparent shows too.
inline bool DrawIconPixels(HICON icon, SIZE size, DWORD* pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const test_support::MemoryDc dc(CreateCompatibleDC(nullptr));
  const test_support::GdiBitmap picture(
      CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dc || !picture || !bits) return false;
  const test_support::Selected selected(dc.get(), picture.get());
  const RECT all{0, 0, size.cx, size.cy};
  const test_support::GdiBrush magenta(CreateSolidBrush(RGB(255, 0, 255)));
  FillRect(dc.get(), &all, magenta.get());
  const bool drawn = DrawIconEx(dc.get(), 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL) != 0;
  GdiFlush();
  std::memcpy(pixels, bits, sizeof(DWORD) * size.cx * size.cy);
  return drawn;
}
