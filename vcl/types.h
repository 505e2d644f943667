// Small value types shared by the layer's core and its backends.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

using String = std::wstring;

// ASCII text written as a narrow literal, widened as-is.
String Widen(const char* text);

// The file name of a path: what follows its last separator, or all of it.
// For the program's title in the error box, and a faulting module's name.
String FileNameOf(const String& path);

// A colour: 0x00BBGGRR, or a system colour index with the top bit set.
using TColor = std::uint32_t;
constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clBtnFace = clSystemColor | 15;    // the system's button face
constexpr TColor clWindowText = clSystemColor | 8;  // the system's window text

// The system's default character set.
using TFontCharset = std::uint8_t;
constexpr TFontCharset DefaultCharset = 1;

struct TFontStyles {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TFontStyles&) const = default;
};

// What a backend needs to make a font: the fields of a logical font, as a
// font holds them while the program runs. A stored description writes the
// same fields as a TFontDescription (vcl/description.h), which can be
// constexpr because its name is a plain pointer; it makes one of these.
struct FontSpec {
  String Name;
  int Height = 0;  // negative: the character height in pixels
  TColor Color = clWindowText;
  TFontCharset Charset = DefaultCharset;
  TFontStyles Style;
  bool operator==(const FontSpec&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TRect&) const = default;
};

enum TAlign { alNone, alClient };
enum TAlignment { taLeftJustify, taCenter };

}  // namespace vcl
