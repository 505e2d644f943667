// Small value types shared by the layer's core and its backends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

using String = std::wstring;

// A colour: 0x00BBGGRR, or a system colour index with the top bit set.
using TColor = std::uint32_t;
constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clBtnFace = clSystemColor | 15;    // the system's button face
constexpr TColor clWindowText = clSystemColor | 8;  // the system's window text

// The system's default character set.
using TFontCharset = std::uint8_t;
constexpr TFontCharset DefaultCharset = 1;

// A font: the fields of a logical font. A font's name is always one a stored
// description gives, as a literal, so a view of it: that keeps the type
// constexpr, for the description, and the same while the program runs.
// No style: the layer's fonts are all regular.
struct FontSpec {
  std::wstring_view Name;
  int Height = 0;  // negative: the character height in pixels
  TColor Color = clWindowText;
  TFontCharset Charset = DefaultCharset;
  bool operator==(const FontSpec&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TRect&) const = default;
};

// The one placement and the one alignment a label has, as its stored
// description names them: it fills its form's client area, its text centred.
enum TAlign { alClient };
enum TAlignment { taCenter };

}  // namespace vcl
