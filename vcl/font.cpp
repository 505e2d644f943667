#include "vcl/font.h"

#include "vcl/density.h"
#include "vcl/mul_div.h"

namespace vcl {

void TFont::Assign(const FontSpec& spec) {
  if (spec_ == spec) return;
  spec_ = spec;
  Changed();
}

void TFont::AssignScaled(const FontSpec& spec, int storedPixelsPerInch) {
  FontSpec scaled = spec;
  scaled.Height = ScaleToDensity(spec.Height, pixelsPerInch_, storedPixelsPerInch);
  Assign(scaled);
}

void TFont::SetSize(const int& points) {
  SetHeight(-MulDiv(points, pixelsPerInch_, 72));
}

void TFont::SetHeight(int height) {
  if (spec_.Height == height) return;
  spec_.Height = height;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

}  // namespace vcl
