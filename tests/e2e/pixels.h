// Pixels as the user sees them: read from the screen (Wine draws the whole
// virtual desktop, captions included), written as BMP for a person to look at,
// and the label as it must look, drawn by the probe for comparison.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace probe {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
  // Pixels the system clips off the window (its rounded corners), which are
  // not the program's: the checks leave them out. Empty where none are.
  std::vector<bool> clipped{};
  // Why the probe cannot trust this capture of the screen, after taking it
  // again (CaptureScreen); empty when it can, and for a picture it drew.
  std::string untrusted{};

  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Clipped(int x, int y) const {
    return !clipped.empty() && clipped[static_cast<size_t>(y) * width + x];
  }
};

// How a picture of `Image`'s pixels is described to GDI: 32 bits, top row first.
BITMAPINFO TopDownInfo(int width, int height);

// A rectangle of the screen, in screen coordinates, from GetDC(NULL). A
// capture can come back all black though the screen is not: under load
// (the system has not copied the screen yet), and where Wine's desktop is
// larger than the X screen it is on. Nothing a row captures is all black (a
// label holds its text, in colours that differ even when a row sets the
// face black; a title bar its title), so a capture whose every pixel is
// black, or whose copy failed, is taken again, a few times over a fifth of
// a second; one that stays so comes back with `untrusted` set to the cause.
Image CaptureScreen(const RECT& rect);
Image CaptureVirtualDesktop();
bool SaveBmp(const Image& image, const std::wstring& path);

// The label's two colours: its face (the background) and its text.
struct FaceColours {
  COLORREF face;
  COLORREF text;
};
// GetSysColor's COLOR_BTNFACE and COLOR_WINDOWTEXT, as this process has them.
FaceColours SystemFaceColours();

// The font rule for a label `label_height` px tall at `ppi`: half the height
// counted in 96-ppi pixels, in points, dropping the remainder; and those
// points as a character height at `ppi`. 75 px at 96: 37 pt, 49 px; 150 px at
// 192: 37 pt, 99 px.
struct RuleFont {
  int points = 0;
  int char_height = 0;
};
RuleFont RuleFontFor(int label_height, int ppi);

// The label's face: opaque button-face background, text in the window-text
// colour, "MS Sans Serif" at the rule's size for its height at `ppi` (its
// TrueType version, "Microsoft Sans Serif", where the system has it only as a
// bitmap), centred horizontally at the top edge, on one line. The probe asks
// for the font itself, so that a fault in the program's request shows.
Image DrawLabelFace(const std::wstring& text, int width, int height, int ppi);
// The same face with the font at a given character height in pixels
// (CreateFontW's negative lfHeight), whatever the label's height.
Image DrawTextFace(const std::wstring& text, int width, int height, int char_height,
                   FaceColours colours = SystemFaceColours());

// The same text drawn by the probe in an outline font of its own choosing,
// whatever the program asks for: Arial with OUT_TT_ONLY_PRECIS, which makes
// the mapper give a TrueType font even where Arial is missing. With the face
// and character height the system gave it, and whether it is TrueType.
struct OutlineReference {
  Image image;
  std::wstring face;
  int char_height = 0;  // tmHeight - tmInternalLeading
  bool truetype = false;
};
OutlineReference DrawOutlineReference(const std::wstring& text, int width, int height,
                                      int char_height, FaceColours colours);

// A system icon drawn at width x height over a plain background, as a Static
// control shows it.
Image DrawIconFace(const wchar_t* icon, int width, int height, std::uint32_t background);

// Whether a's pixel at x,y differs from b's with b moved dx pixels to the
// right; a pixel outside either image differs, one clipped off a does not.
bool DiffersAt(const Image& a, const Image& b, int x, int y, int dx = 0);
// Pixels of `area` (in image coordinates) that differ between a and b, with b
// moved dx pixels to the right.
int CountDifferent(const Image& a, const Image& b, const RECT& area, int dx = 0);

// How a label's picture is compared with the probe's drawing: a column left
// out at each side, the drawing moved up to a pixel either way, for the
// half-pixel a centred text may stand off; the fewest pixels that differ, and
// where.
struct LabelDifference {
  int differing = 0;
  int dx = 0;
  RECT area{};
};
LabelDifference CompareLabel(const Image& shown, const Image& expected);

}  // namespace probe
