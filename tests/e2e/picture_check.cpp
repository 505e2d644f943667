#include "picture_check.h"

#include <algorithm>

#include "row_files.h"
#include "text.h"

namespace probe {
using namespace test_support;
namespace {

constexpr std::uint32_t kDiffers = 0xFF0000;

// A quarter of the colour, three quarters white: never pure red.
std::uint32_t Faded(std::uint32_t pixel) {
  std::uint32_t faded = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    faded |= ((((pixel >> shift) & 0xFF) + 3 * 0xFF) / 4) << shift;
  return faded;
}

// The file's name within the row's folder.
std::wstring NameIn(const std::wstring& dir, const std::wstring& path) {
  const std::wstring folder = dir + L"\\";
  return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

std::wstring DifferenceBmp(const std::wstring& expected_bmp) {
  const std::wstring expected = L"expected.bmp";
  const size_t at = expected_bmp.size() - std::min(expected_bmp.size(), expected.size());
  if (expected_bmp.compare(at, std::wstring::npos, expected) == 0)
    return expected_bmp.substr(0, at) + L"difference.bmp";
  return expected_bmp + L"-difference.bmp";
}

}  // namespace

Image DifferencePicture(const Image& seen, const Image& expected, const RECT& area, int dx) {
  Image marked = seen;
  for (auto& pixel : marked.pixels) pixel = Faded(pixel);
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (x < 0 || y < 0 || x >= seen.width || y >= seen.height) continue;
      if (DiffersAt(seen, expected, x, y, dx))
        marked.pixels[static_cast<size_t>(y) * seen.width + x] = kDiffers;
    }
  }
  return marked;
}

void ShowFailedDrawing(Session& s, const std::wstring& expected_bmp, const Image& expected,
                       const std::wstring& seen_bmp, const Image& seen, Compare how) {
  RECT area{0, 0, seen.width, seen.height};
  int dx = 0;
  if (how == Compare::LABEL) {
    const LabelDifference label = CompareLabel(seen, expected);
    area = label.area;
    dx = label.dx;
  }
  const std::wstring difference_bmp = DifferenceBmp(expected_bmp);
  if (!SaveBmp(DifferencePicture(seen, expected, area, dx), difference_bmp)) return;
  s.report.Note(kPicturesNote + Utf8(NameIn(s.dir(), expected_bmp)) + " " +
                Utf8(NameIn(s.dir(), seen_bmp)) + " " + Utf8(NameIn(s.dir(), difference_bmp)));
}

bool ExpectShown(Checks& report, const Image& shown, bool ok, const std::string& what,
                 const std::string& seen) {
  if (!shown.untrusted.empty())
    return report.Expect(false, "the screen could be captured to check that " + what,
                         shown.untrusted);
  return report.Expect(ok, what, seen);
}

void SaveScreenAtFailure(const Checks& report, const std::wstring& dir) {
  if (SaveBmp(CaptureVirtualDesktop(), dir + L"\\" + kScreenFile))
    report.Note("the screen at the first failed check: " + Utf8(kScreenFile));
}

}  // namespace probe
