#include "vcl/density.h"

#include "vcl/mul_div.h"

namespace vcl {

int ScaleToDensity(int length, int toPixelsPerInch, int fromPixelsPerInch) {
  return MulDiv(length, toPixelsPerInch, fromPixelsPerInch);
}

TRect ScaleToDensity(const TRect& r, int to, int from) {
  return {ScaleToDensity(r.Left, to, from), ScaleToDensity(r.Top, to, from),
          ScaleToDensity(r.Width, to, from), ScaleToDensity(r.Height, to, from)};
}

}  // namespace vcl
