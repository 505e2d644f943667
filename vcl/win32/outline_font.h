// A font at the character height asked, on every Windows. MS Sans Serif is a
// bitmap font there, which GDI enlarges only by whole multiples of its few
// sizes, so a face the system has only as a bitmap is realised as its
// TrueType version instead. A header alone: the bench's floor and the tests'
// probe draw the same way without the layer.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// A request for `face` at `height` (negative: the character height), of
// normal weight, with the mapper's defaults for the rest.
inline LOGFONTW PlainLogFont(const wchar_t* face, int height, BYTE charset = DEFAULT_CHARSET) {
  LOGFONTW font{};  // zero: default precision, quality, pitch and family
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = charset;
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return font;
}

// The TrueType version Windows has (from 2000 on) of a bitmap face, under
// its other name; any other face is its own.
inline const wchar_t* TrueTypeFaceOf(const wchar_t* face) {
  return lstrcmpiW(face, L"MS Sans Serif") == 0 ? L"Microsoft Sans Serif" : face;
}

// Whether `dc` realises `font` as a bitmap font: neither TrueType nor vector.
inline bool IsBitmapFont(HDC dc, HFONT font) {
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  const bool read = GetTextMetricsW(dc, &metrics) != 0;
  SelectObject(dc, old);
  return read && (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
}

// The font `wanted` describes, or, where `dc` realises that as a bitmap font,
// the face's TrueType version, asked with OUT_TT_ONLY_PRECIS so that the
// mapper takes a TrueType font even where that name is missing. The caller
// owns the font.
inline HFONT CreateFontAtHeight(HDC dc, LOGFONTW wanted) {
  const HFONT font = CreateFontIndirectW(&wanted);
  if (!font || !IsBitmapFont(dc, font)) return font;
  DeleteObject(font);
  const wchar_t* face = TrueTypeFaceOf(wanted.lfFaceName);
  if (face != wanted.lfFaceName) lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  wanted.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  return CreateFontIndirectW(&wanted);
}

}  // namespace vcl::win32
