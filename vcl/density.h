// The layer's one rule for a length at another density: every size it
// scales (the form's outer size, a label's bounds, a font's height) and the
// simulated system's suggestion go through it, so that the program and the
// stand-in for Windows never differ by a pixel of rounding.
#pragma once

#include "vcl/mul_div.h"
#include "vcl/types.h"

namespace vcl {

// length * to / from, rounded to the nearest pixel, halves away from zero,
// as the system's MulDiv rounds.
inline int ScaleToDensity(int length, int toPixelsPerInch, int fromPixelsPerInch) {
  return MulDiv(length, toPixelsPerInch, fromPixelsPerInch);
}
inline TRect ScaleToDensity(const TRect& r, int to, int from) {
  return {ScaleToDensity(r.Left, to, from), ScaleToDensity(r.Top, to, from),
          ScaleToDensity(r.Width, to, from), ScaleToDensity(r.Height, to, from)};
}

}  // namespace vcl
