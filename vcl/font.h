// A font: name, height, colour, style. Size is the height in points at the
// density of the font's window; the height itself is what the font mapper is
// given. Moved to another density, the height follows in proportion.
#pragma once

#include <functional>

#include "vcl/property.h"
#include "vcl/types.h"

namespace vcl {

class TFont {
  int GetSize() const;
  void SetSize(const int& points);
  int GetHeight() const { return spec_.Height; }
  void SetHeight(const int& height);

 public:
  explicit TFont(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch), givenPpi_(pixelsPerInch) {}
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  // Points to pixels: MulDiv(size, ppi, 72), as the character height.
  Property<TFont, int, &TFont::GetSize, &TFont::SetSize> Size{this};
  Property<TFont, int, &TFont::GetHeight, &TFont::SetHeight> Height{this};

  const FontSpec& Spec() const { return spec_; }
  void Assign(const FontSpec& spec);
  int PixelsPerInch() const { return pixelsPerInch_; }
  // Scales from the height last given and its density, never from a scaled
  // one, so that going there and back gives the same height.
  void SetPixelsPerInch(int ppi);

  std::function<void()> OnChange;

 private:
  void Changed();
  void Given(int height);

  int pixelsPerInch_;
  int givenHeight_ = 0;
  int givenPpi_;
  FontSpec spec_;
};

}  // namespace vcl
