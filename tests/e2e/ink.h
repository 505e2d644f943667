// Where text's ink lies in a picture: every pixel that is not the background,
// but for those the system clipped (Image::clipped).
#pragma once

#include <windows.h>

#include <cstdint>

#include "pixels.h"

namespace probe {

// A COLORREF (0x00BBGGRR) as the images hold it (0x00RRGGBB).
std::uint32_t PixelOf(COLORREF color);

// The smallest rectangle holding every pixel that is not `background`
// (right and bottom exclusive); empty if there is none.
RECT InkBox(const Image& image, std::uint32_t background);

// Pixels outside `box` that are not `background`.
int StrayPixels(const Image& image, const RECT& box, std::uint32_t background);

bool ColumnHasInk(const Image& image, int x, std::uint32_t background);

// Columns [left, left + width) of an image; columns outside it are `fill`.
Image Columns(const Image& image, int left, int width, std::uint32_t fill);

}  // namespace probe
