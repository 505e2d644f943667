#include "ink.h"

#include <algorithm>

namespace probe {

std::uint32_t PixelOf(COLORREF color) {
  return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

RECT InkBox(const Image& image, std::uint32_t background) {
  RECT box{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) == background || image.Clipped(x, y)) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  if (box.right <= box.left) return RECT{};
  return box;
}

int StrayPixels(const Image& image, const RECT& box, std::uint32_t background) {
  int stray = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      if (!inside && !image.Clipped(x, y) && image.At(x, y) != background) ++stray;
    }
  }
  return stray;
}

bool ColumnHasInk(const Image& image, int x, std::uint32_t background) {
  if (x < 0 || x >= image.width) return false;
  for (int y = 0; y < image.height; ++y)
    if (image.At(x, y) != background && !image.Clipped(x, y)) return true;
  return false;
}

Image Columns(const Image& image, int left, int width, std::uint32_t fill) {
  Image part{width, image.height,
             std::vector<std::uint32_t>(static_cast<size_t>(width) * image.height, fill)};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int from = left + x;
      if (from >= 0 && from < image.width)
        part.pixels[static_cast<size_t>(y) * width + x] = image.At(from, y);
    }
  }
  return part;
}

}  // namespace probe
