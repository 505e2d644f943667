#include "vcl/font.h"

#include "vcl/system.h"

namespace vcl {

void TFont::Assign(const FontSpec& spec) {
  Given(spec.Height);
  if (spec_ == spec) return;
  spec_ = spec;
  Changed();
}

int TFont::GetSize() const {
  return -MulDiv(spec_.Height, 72, pixelsPerInch_);
}

void TFont::SetSize(const int& points) {
  SetHeight(-MulDiv(points, pixelsPerInch_, 72));
}

void TFont::SetHeight(const int& height) {
  Given(height);
  if (spec_.Height == height) return;
  spec_.Height = height;
  Changed();
}

void TFont::SetPixelsPerInch(int ppi) {
  if (ppi <= 0 || ppi == pixelsPerInch_) return;
  pixelsPerInch_ = ppi;
  const int height = MulDiv(givenHeight_, ppi, givenPpi_);
  if (spec_.Height == height) return;
  spec_.Height = height;
  Changed();
}

void TFont::Given(int height) {
  givenHeight_ = height;
  givenPpi_ = pixelsPerInch_;
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

}  // namespace vcl
