#include "pixels.h"

#include <algorithm>
#include <climits>
#include <string>

#include "files.h"
#include "handles.h"

namespace probe {
using namespace test_support;
namespace {

// A top-down 32-bit DIB section selected into a fresh memory DC.
struct Canvas {
  Canvas(int width, int height) : width(width), height(height) {
    const BITMAPINFO info = TopDownInfo(width, height);
    ScreenDc screen;
    dc = MemoryDc(CreateCompatibleDC(screen.get()));
    bitmap = GdiBitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  }

  Image Take() const {
    GdiFlush();
    Image image{width, height, {}};
    const auto* first = static_cast<const std::uint32_t*>(bits);
    if (first) image.pixels.assign(first, first + static_cast<size_t>(width) * height);
    for (auto& pixel : image.pixels) pixel &= 0x00FFFFFF;
    return image;
  }

  int width, height;
  MemoryDc dc;
  GdiBitmap bitmap;
  void* bits = nullptr;
};

}  // namespace

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

namespace {

constexpr int kCaptureTries = 5;
constexpr DWORD kCaptureApartMs = 50;

// One copy of the screen; `why` says what makes it untrustworthy, if anything.
Image CaptureOnce(const RECT& rect, std::string& why) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  Canvas canvas(width, height);
  if (!canvas.bitmap) {
    why = "no bitmap to copy the screen into (CreateDIBSection failed)";
    return {};
  }
  Selected bitmap(canvas.dc.get(), canvas.bitmap.get());
  ScreenDc screen;
  const bool copied = BitBlt(canvas.dc.get(), 0, 0, width, height, screen.get(), rect.left,
                             rect.top, SRCCOPY | CAPTUREBLT) != 0;
  const DWORD error = copied ? 0 : GetLastError();
  Image image = canvas.Take();
  const bool black = std::all_of(image.pixels.begin(), image.pixels.end(),
                                 [](std::uint32_t pixel) { return pixel == 0; });
  if (!copied)
    why = "the copy of the screen failed (BitBlt, error " + std::to_string(error) + ")";
  else if (black)
    why = "every pixel of the " + std::to_string(width) + "x" + std::to_string(height) +
          " capture is black: the system had not copied the screen, or that part of it is "
          "off the display";
  else
    why.clear();
  return image;
}

}  // namespace

Image CaptureScreen(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return {};
  std::string why;
  Image image;
  for (int tries = 1; tries <= kCaptureTries; ++tries) {
    if (tries > 1) Sleep(kCaptureApartMs);
    image = CaptureOnce(rect, why);
    if (why.empty()) return image;
  }
  image.untrusted = why + ", in each of " + std::to_string(kCaptureTries) + " captures " +
                    std::to_string(kCaptureApartMs) + " ms apart";
  return image;
}

Image CaptureVirtualDesktop() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  RECT rect{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  return CaptureScreen(rect);
}

bool SaveBmp(const Image& image, const std::wstring& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  // 24 bits, bottom-up: the BMP every viewer reads.
  const int row = (image.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = image.width;
  info.biHeight = image.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = row * image.height;
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::vector<unsigned char> data(info.biSizeImage);
  for (int y = 0; y < image.height; ++y) {
    unsigned char* out = &data[static_cast<size_t>(image.height - 1 - y) * row];
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t pixel = image.At(x, y);
      *out++ = pixel & 0xFF;
      *out++ = (pixel >> 8) & 0xFF;
      *out++ = (pixel >> 16) & 0xFF;
    }
  }
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  bytes.append(data.begin(), data.end());
  return WriteWholeFile(path, bytes);
}

FaceColours SystemFaceColours() {
  return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT)};
}

RuleFont RuleFontFor(int label_height, int ppi) {
  const int points = MulDiv(label_height, 96, ppi) / 2;
  return {points, MulDiv(points, ppi, 72)};
}

Image DrawLabelFace(const std::wstring& text, int width, int height, int ppi) {
  return DrawTextFace(text, width, height, RuleFontFor(height, ppi).char_height);
}

namespace {

// `text` in `font` as the label draws it: opaque face, centred at the top, on
// one line. The font is made in the canvas's DC, which it realises in.
template <typename MakeFont>
Image DrawFace(const std::wstring& text, int width, int height, FaceColours colours,
               MakeFont make_font) {
  if (width <= 0 || height <= 0) return {};
  Canvas canvas(width, height);
  if (!canvas.bitmap) return {};
  Selected bitmap(canvas.dc.get(), canvas.bitmap.get());
  RECT all{0, 0, width, height};
  GdiBrush face(CreateSolidBrush(colours.face));
  FillRect(canvas.dc.get(), &all, face.get());
  GdiFont font(make_font(canvas.dc.get()));
  Selected chosen(canvas.dc.get(), font.Get());
  SetTextColor(canvas.dc.get(), colours.text);
  SetBkMode(canvas.dc.get(), TRANSPARENT);
  DrawTextW(canvas.dc.get(), text.c_str(), static_cast<int>(text.size()), &all,
            DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  return canvas.Take();
}

// A font of normal weight at `char_height`, asked here in full, so that
// nothing of the program's request is shared.
HFONT AskFont(int char_height, BYTE precision, const wchar_t* face) {
  return CreateFontW(-char_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     precision, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     face);
}

bool RealisedAsBitmap(HDC dc, HFONT font) {
  Selected chosen(dc, font);
  TEXTMETRICW metrics{};
  return GetTextMetricsW(dc, &metrics) &&
         (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
}

// The label's font as the layout must look: MS Sans Serif, and where the
// system has that only as a bitmap font, which it would enlarge jagged, its
// TrueType version, Microsoft Sans Serif, of TrueType fonts only.
HFONT LabelFaceFont(HDC dc, int char_height) {
  const HFONT font = AskFont(char_height, OUT_DEFAULT_PRECIS, L"MS Sans Serif");
  if (!font || !RealisedAsBitmap(dc, font)) return font;
  DeleteObject(font);
  return AskFont(char_height, OUT_TT_ONLY_PRECIS, L"Microsoft Sans Serif");
}

}  // namespace

Image DrawTextFace(const std::wstring& text, int width, int height, int char_height,
                   FaceColours colours) {
  return DrawFace(text, width, height, colours,
                  [&](HDC dc) { return LabelFaceFont(dc, char_height); });
}

OutlineReference DrawOutlineReference(const std::wstring& text, int width, int height,
                                      int char_height, FaceColours colours) {
  OutlineReference reference;
  reference.image = DrawFace(text, width, height, colours, [&](HDC dc) {
    const HFONT font = AskFont(char_height, OUT_TT_ONLY_PRECIS, L"Arial");
    Selected chosen(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    reference.face = face;
    reference.char_height = metrics.tmHeight - metrics.tmInternalLeading;
    reference.truetype = (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    return font;
  });
  return reference;
}

Image DrawIconFace(const wchar_t* icon, int width, int height, std::uint32_t background) {
  if (width <= 0 || height <= 0) return {};
  Canvas canvas(width, height);
  if (!canvas.bitmap) return {};
  Selected bitmap(canvas.dc.get(), canvas.bitmap.get());
  RECT all{0, 0, width, height};
  GdiBrush brush(CreateSolidBrush(
      RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF)));
  FillRect(canvas.dc.get(), &all, brush.get());
  DrawIconEx(canvas.dc.get(), 0, 0, LoadIconW(nullptr, icon), width, height, 0, nullptr, DI_NORMAL);
  return canvas.Take();
}

bool DiffersAt(const Image& a, const Image& b, int x, int y, int dx) {
  const int bx = x - dx;
  const bool inside =
      x >= 0 && y >= 0 && x < a.width && y < a.height && bx >= 0 && bx < b.width && y < b.height;
  return !inside || (!a.Clipped(x, y) && a.At(x, y) != b.At(bx, y));
}

int CountDifferent(const Image& a, const Image& b, const RECT& area, int dx) {
  int different = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) different += DiffersAt(a, b, x, y, dx) ? 1 : 0;
  return different;
}

LabelDifference CompareLabel(const Image& shown, const Image& expected) {
  LabelDifference best{INT_MAX, 0, RECT{1, 0, shown.width - 1, shown.height}};
  for (int dx = -1; dx <= 1; ++dx) {
    const int differing = CountDifferent(shown, expected, best.area, dx);
    if (differing < best.differing) best.differing = differing, best.dx = dx;
  }
  return best;
}

}  // namespace probe
