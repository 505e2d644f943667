// A font: name, height, colour, style. Size is the height in points at the
// density of the font's window; the height itself is what the font mapper is
// given. A change of density changes only that conversion: the size a
// handler sets from then on becomes pixels at the new density.
#pragma once

#include <functional>

#include "vcl/property.h"
#include "vcl/types.h"

namespace vcl {

class TFont {
  void SetSize(const int& points);
  void SetHeight(int height);

 public:
  explicit TFont(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch) {}
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  // Points to pixels: MulDiv(size, pixels per inch, 72), as the character
  // height. Set only: what it became is the height (Spec()).
  WriteOnlyProperty<TFont, int, &TFont::SetSize> Size{this};

  const FontSpec& Spec() const { return spec_; }
  void Assign(const FontSpec& spec);
  // Assigns a font stored at another density, its height scaled to this one's.
  void AssignScaled(const FontSpec& spec, int storedPixelsPerInch);
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }

  // Runs after every change of what the font draws.
  std::function<void()> OnChange;

 private:
  void Changed();

  int pixelsPerInch_;
  FontSpec spec_;
};

}  // namespace vcl
