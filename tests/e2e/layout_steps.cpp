#include "layout_steps.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "checks.h"
#include "clock.h"
#include "desktop.h"
#include "ink.h"
#include "picture_check.h"
#include "system_frame.h"
#include "text.h"
#include "window_corners.h"

namespace probe {
using namespace test_support;
namespace {

// Pixels a match may differ by: the screen and the probe's memory DC draw
// through the same font engine, so this is slack, not an expected error.
constexpr int kFewPixels = 20;

std::uint32_t Face() {
  return PixelOf(GetSysColor(COLOR_BTNFACE));
}

std::string Spans(const RECT& r) {
  return "x " + std::to_string(r.left) + ".." + std::to_string(r.right) + ", y " +
         std::to_string(r.top) + ".." + std::to_string(r.bottom);
}

std::string Font(int points, int char_height) {
  return std::to_string(points) + " pt (" + std::to_string(char_height) + " px)";
}

std::wstring Stem(Session& s, const std::string& tag) {
  return s.dir() + L"\\" + Wide(s.report.prefix() + (tag.empty() ? "" : "-" + tag));
}

// Differing pixels at the best of three horizontal shifts: centring may round
// half a pixel either way, so the outer columns are left out.
int BestDifference(const Image& shown, const Image& expected) {
  if (shown.width != expected.width || shown.height != expected.height || shown.width < 3)
    return INT_MAX;
  return CompareLabel(shown, expected).differing;
}

// A shot whose capture the probe cannot trust is measured no further: its
// check failed already, as the capture's fault (ExpectShown).
bool Untrusted(const LabelShot& shot) {
  return !shot.shown.untrusted.empty();
}

std::string Differing(int differing, const Image& image) {
  return (differing == INT_MAX ? std::string("no picture") : std::to_string(differing)) + " of " +
         std::to_string(image.width * image.height) + " px differ";
}

// The colours, when they are not the system's own.
std::string InColours(FaceColours colours) {
  const FaceColours system = SystemFaceColours();
  if (colours.face == system.face && colours.text == system.text) return "";
  char text[48];
  std::snprintf(text, sizeof text, ", #%06X on #%06X", static_cast<unsigned>(PixelOf(colours.text)),
                static_cast<unsigned>(PixelOf(colours.face)));
  return text;
}

HWND RequireLabel(Session& s) {
  HWND label = LabelOf(s.form());
  if (!label) s.report.Require(false, "the form has its label window");
  return label;
}

SIZE SizeOf(const RECT& r) {
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The glyphs' height against the probe's own outline font at the rule's
// character height: what the program asked for plays no part, so a bitmap
// font that the system could not bring to that height shows here. Outline
// faces differ by a few hundredths of their height in how tall their glyphs
// stand, hence 8%, and 2 px for rounding at small sizes.
void ExpectOutlineGlyphHeight(Session& s, const LabelShot& shot, const std::wstring& text,
                              FaceColours colours, const std::wstring& stem) {
  if (Untrusted(shot)) return;
  const OutlineReference reference =
      DrawOutlineReference(text, shot.shown.width, shot.shown.height, shot.char_height, colours);
  SaveBmp(reference.image, stem + L"-outline.bmp");
  s.report.Expect(reference.truetype && std::abs(reference.char_height - shot.char_height) <= 1,
                  "the probe's outline reference is a TrueType font at the rule's " +
                      std::to_string(shot.char_height) + " px, 1 px either way",
                  Utf8(reference.face) + ", " + std::to_string(reference.char_height) + " px" +
                      (reference.truetype ? "" : ", not TrueType"));
  const RECT ink = InkBox(reference.image, PixelOf(colours.face));
  const int height = shot.ink.bottom - shot.ink.top, outline = ink.bottom - ink.top;
  s.report.Expect(outline > 0 && std::abs(height - outline) <= std::max(2, outline * 8 / 100),
                  "the glyphs are as tall as the probe's outline font draws them at " +
                      Font(shot.points, shot.char_height) + ", 8% or 2 px either way",
                  std::to_string(height) + " px, outline " + std::to_string(outline) + " px in " +
                      Utf8(reference.face));
}

// How wide the ink of `text` is, drawn on one line at char_height.
int LineWidth(const std::wstring& text, int char_height) {
  const int margin = char_height * static_cast<int>(text.size());
  const RECT line = InkBox(DrawTextFace(text, 2 * margin, 2 * char_height, char_height), Face());
  return line.right - line.left;
}

// A twentieth of the label on each side: whole, at 96 ppi, the reading
// keeps more than a tenth of it on every side; cut, or touching an edge, none.
void ExpectMargins(Session& s, const RECT& ink, SIZE label) {
  const LONG side = label.cx / 20, end = label.cy / 20;
  const RECT margins{ink.left, ink.top, label.cx - ink.right, label.cy - ink.bottom};
  char seen[160];
  std::snprintf(seen, sizeof seen, "ink %s in %s: margins %ld, %ld, %ld, %ld px",
                Spans(ink).c_str(), Size(label.cx, label.cy).c_str(), margins.left, margins.right,
                margins.top, margins.bottom);
  s.report.Expect(
      margins.left >= side && margins.right >= side && margins.top >= end && margins.bottom >= end,
      "the reading is whole: its ink keeps " + std::to_string(side) +
          " px from the left and right edges and " + std::to_string(end) +
          " px from the top and bottom (a twentieth of the label)",
      seen);
}

double Fraction(LONG part, LONG whole) {
  return static_cast<double>(part) / static_cast<double>(whole);
}

// The share of `label` that `ink` takes against that of the same text in the
// stored window at 96 ppi: the stored outer size in the system's frame there
// (not held to the smallest window: no Windows has one wider than 165 px at
// 96, and Wine answers its screen's for any density asked).
void ExpectShareAsAtDesign(Session& s, const RECT& ink, SIZE label, const std::wstring& text) {
  const SIZE design = ClientInside(SIZE{165, 102}, 96);
  const RuleFont rule = RuleFontFor(design.cy, 96);
  const RECT drawn = InkBox(DrawTextFace(text, design.cx, design.cy, rule.char_height), Face());
  // The ink's width follows the font, and so the label's height: where the
  // system's frame leaves a label of other proportions, its width share is
  // that much other too.
  const double proportions = Fraction(label.cy, label.cx) / Fraction(design.cy, design.cx);
  const double width96 = Fraction(drawn.right - drawn.left, design.cx) * proportions;
  const double height96 = Fraction(drawn.bottom - drawn.top, design.cy);
  const double width = Fraction(ink.right - ink.left, label.cx);
  const double height = Fraction(ink.bottom - ink.top, label.cy);
  // What the rule may round between two densities: under a point in its
  // integer division, and half a pixel each way where points become pixels;
  // and a pixel at either end of either ink box, where the glyphs' edges fall.
  const double rounding = 1.0 / rule.points + 1.0 / rule.char_height;
  const double width_slack = width96 * rounding + 2.0 / label.cx + 2.0 / design.cx;
  const double height_slack = height96 * rounding + 2.0 / label.cy + 2.0 / design.cy;
  char wanted[200], seen[64];
  std::snprintf(wanted, sizeof wanted,
                "and it takes the share of the label it takes at 96 ppi in %s: %.1f %% of its "
                "width (for these proportions) and %.1f %% of its height, %.1f and %.1f points "
                "either way",
                Size(design.cx, design.cy).c_str(), 100 * width96, 100 * height96,
                100 * width_slack, 100 * height_slack);
  std::snprintf(seen, sizeof seen, "%.1f %% of its width, %.1f %% of its height", 100 * width,
                100 * height);
  s.report.Expect(
      std::fabs(width - width96) <= width_slack && std::fabs(height - height96) <= height_slack,
      wanted, seen);
}

}  // namespace

LabelShot ExpectLabelAtRuleSize(Session& s, const std::wstring& text, const std::string& tag,
                                std::optional<int> told_ppi, FaceColours colours) {
  HWND label = RequireLabel(s);
  const int ppi = told_ppi.value_or(s.ppi());
  LabelShot shot;
  shot.ppi = ppi;
  SIZE size{};
  // Taken again until it matches: a resize or a new text may still be painting.
  // A match with a few pixels off must also hold still for one more capture:
  // the system may still be drawing the frame over the client's edge, and
  // the glyphs' height below is measured from the ink those pixels would add.
  std::vector<std::uint32_t> before;
  WaitUntil(
      [&] {
        const RECT rect = ScreenRectOfClient(label);
        const SIZE now = SizeOf(rect);
        if (now.cx != size.cx || now.cy != size.cy) {
          size = now;
          const RuleFont rule = RuleFontFor(size.cy, ppi);
          shot.points = rule.points;
          shot.char_height = rule.char_height;
          shot.expected = DrawTextFace(text, size.cx, size.cy, shot.char_height, colours);
        }
        before = std::move(shot.shown.pixels);
        shot.shown = CaptureInForm(s, rect);
        shot.differing = BestDifference(shot.shown, shot.expected);
        return shot.differing == 0 || (shot.differing <= kFewPixels && shot.shown.pixels == before);
      },
      1500, 30);
  shot.ink = InkBox(shot.shown, PixelOf(colours.face));
  shot.expected_ink = InkBox(shot.expected, PixelOf(colours.face));
  const std::wstring stem = Stem(s, tag);
  SaveBmp(shot.shown, stem + L"-client.bmp");
  SaveBmp(shot.expected, stem + L"-expected.bmp");
  if (!ExpectShown(s.report, shot.shown, shot.differing <= kFewPixels,
                   "the " + Size(size.cx, size.cy) + " label shows " + Quoted(text) +
                       " as the probe draws it at the rule's " +
                       Font(shot.points, shot.char_height) + " at " + std::to_string(ppi) + " ppi" +
                       InColours(colours),
                   Differing(shot.differing, shot.shown)))
    ShowFailedDrawing(s, stem + L"-expected.bmp", shot.expected, stem + L"-client.bmp", shot.shown,
                      Compare::LABEL);
  ExpectOutlineGlyphHeight(s, shot, text, colours, stem);
  return shot;
}

void ExpectWindowGeometry(Session& s, POINT origin, SIZE client) {
  HWND form = s.form();
  HWND label = RequireLabel(s);
  RECT window{}, inside{};
  GetWindowRect(form, &window);
  GetClientRect(form, &inside);
  SaveBmp(CaptureScreen(window), Stem(s, "") + L"-window.bmp");
  s.report.Expect(window.left == origin.x && window.top == origin.y,
                  "the window is at " + std::to_string(origin.x) + "," + std::to_string(origin.y),
                  std::to_string(window.left) + "," + std::to_string(window.top));
  const SIZE shown = SizeOf(inside);
  s.report.Expect(shown.cx == client.cx && shown.cy == client.cy,
                  "its client area is " + Size(client.cx, client.cy), Size(shown.cx, shown.cy));
  const RECT all = ScreenRectOfClient(form), ours = ScreenRectOfClient(label);
  s.report.Expect(EqualRect(&all, &ours) != 0, "the label fills the client area", Spans(ours));
}

void ExpectFirstShowAtRuleSize(Session& s, const std::wstring& text, const RuleFont& stored_font) {
  const RECT rect = ScreenRectOfClient(RequireLabel(s));
  const SIZE size = SizeOf(rect);
  const int ppi = s.ppi();
  const auto [points, rule] = RuleFontFor(size.cy, ppi);
  const Image expected = DrawTextFace(text, size.cx, size.cy, rule);
  const Image stored = DrawTextFace(text, size.cx, size.cy, stored_font.char_height);
  // Every frame from when the probe found the window, until the text is
  // there: a window that paints the stored font first and resizes later is
  // caught on the way, unless it did so before the probe found it.
  Image first, shown;
  int frames = 0, stored_frames = 0, differing = INT_MAX;
  const double start = NowMs();
  WaitUntil(
      [&] {
        shown = CaptureInForm(s, rect);
        if (frames++ == 0) first = shown;
        if (BestDifference(shown, stored) <= kFewPixels) ++stored_frames;
        differing = BestDifference(shown, expected);
        return differing <= kFewPixels;
      },
      2000, 1);
  const double watched = NowMs() - start;
  const std::wstring stem = Stem(s, "");
  SaveBmp(first, stem + L"-first_frame.bmp");
  SaveBmp(shown, stem + L"-client.bmp");
  SaveBmp(expected, stem + L"-expected.bmp");
  SaveBmp(stored, stem + L"-stored_font.bmp");
  s.report.Expect(stored_frames == 0,
                  "no frame captured once the probe found the window shows " + Quoted(text) +
                      " at the stored " + Font(stored_font.points, stored_font.char_height),
                  std::to_string(stored_frames) + " of " + std::to_string(frames) + " frames in " +
                      Ms(watched));
  if (!ExpectShown(s.report, shown, differing <= kFewPixels,
                   "at first showing " + Quoted(text) + " is drawn at the rule's " +
                       Font(points, rule) + " for the " + std::to_string(size.cy) +
                       " px client height at " + std::to_string(ppi) + " ppi",
                   Differing(differing, shown)))
    ShowFailedDrawing(s, stem + L"-expected.bmp", expected, stem + L"-client.bmp", shown,
                      Compare::LABEL);
  const int from_stored = BestDifference(shown, stored);
  s.report.Expect(from_stored > 10 * kFewPixels,
                  "and it is not the drawing at the stored " +
                      Font(stored_font.points, stored_font.char_height),
                  Differing(from_stored, shown));
}

void ExpectTopCentredOnFace(Session& s, const LabelShot& shot) {
  if (Untrusted(shot)) return;
  const RECT& ink = shot.ink;
  s.report.Require(!IsRectEmpty(&ink), "the label shows some ink");
  s.report.Expect(ink.top == shot.expected_ink.top,
                  "the ink's top is " + std::to_string(shot.expected_ink.top) +
                      " px below the client area's top, where the drawing at the top puts it",
                  Spans(ink));
  const double centre = (ink.left + ink.right) / 2.0, middle = shot.shown.width / 2.0;
  char seen[96];
  std::snprintf(seen, sizeof seen, "ink %s, centre %.1f, middle %.1f", Spans(ink).c_str(), centre,
                middle);
  // The line is centred, not its ink: the glyphs' side bearings, which grow
  // with the font, may stand it off by a pixel at 96 ppi, and by as much more
  // as the density is.
  const double off = shot.ppi / 96.0;
  char wanted[112];
  std::snprintf(wanted, sizeof wanted,
                "the ink's horizontal centre is at the centre of the width (%.3g px either way)",
                off);
  s.report.Expect(std::fabs(centre - middle) <= off, wanted, seen);
  // Around where the drawing puts ink, every pixel must be the button face.
  const std::uint32_t face = Face();
  const int stray = StrayPixels(shot.shown, shot.expected_ink, face);
  std::snprintf(seen, sizeof seen, "%d px around the text differ from #%06X", stray,
                static_cast<unsigned>(face));
  s.report.Expect(stray == 0, "around the text the label is GetSysColor(COLOR_BTNFACE)", seen);
}

void ExpectReadingWhole(Session& s, const LabelShot& shot, const std::wstring& text) {
  if (Untrusted(shot)) return;
  s.report.Require(!IsRectEmpty(&shot.ink), "the label shows some ink");
  ExpectMargins(s, shot.ink, SIZE{shot.shown.width, shot.shown.height});
  ExpectShareAsAtDesign(s, shot.ink, SIZE{shot.shown.width, shot.shown.height}, text);
}

void ExpectGlyphHeight(Session& s, const LabelShot& now, const LabelShot& before, bool grows) {
  if (Untrusted(now) || Untrusted(before)) return;
  const int height = now.ink.bottom - now.ink.top;
  const int drawn = now.expected_ink.bottom - now.expected_ink.top;
  const int earlier = before.ink.bottom - before.ink.top;
  s.report.Expect(std::abs(height - drawn) <= 2,
                  "the glyphs are as tall as drawn at " + Font(now.points, now.char_height) +
                      ", 2 px either way",
                  std::to_string(height) + " px, drawn " + std::to_string(drawn) + " px");
  const std::string from =
      std::to_string(earlier) + " px before, " + std::to_string(height) + " px now";
  if (grows)
    s.report.Expect(height > earlier, "the glyphs grow with the window's height", from);
  else
    s.report.Expect(height == earlier, "the glyphs keep their height", from);
}

void ResizeClient(Session& s, int width, int height) {
  HWND form = s.form();
  HWND label = RequireLabel(s);
  RECT window{}, client{};
  GetWindowRect(form, &window);
  GetClientRect(form, &client);
  const SIZE frame{SizeOf(window).cx - client.right, SizeOf(window).cy - client.bottom};
  // Posted, not sent: a program that hangs cannot hang the probe here.
  SetWindowPos(form, nullptr, 0, 0, width + frame.cx, height + frame.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  RECT ours{};
  const bool sized = WaitUntil(
      [&] {
        GetClientRect(form, &client);
        GetClientRect(label, &ours);
        return client.right == width && client.bottom == height && EqualRect(&client, &ours);
      },
      3000, 10);
  s.report.Require(
      sized, "the window takes a " + Size(width, height) + " client area (SetWindowPos)",
      "form " + Size(client.right, client.bottom) + ", label " + Size(ours.right, ours.bottom));
}

void ResizeNarrowerThanText(Session& s, const std::wstring& text) {
  // The system's smallest window, not a width of its own: a themed title
  // bar lets no window be as narrow as the classic one.
  const int ppi = s.ppi();
  const int width =
      std::max(Scaled(120, ppi), static_cast<int>(SmallestWindow(ppi).cx - FrameAdds(ppi).cx));
  int height = StoredClient(ppi).cy;
  while (height < Scaled(400, ppi) &&
         LineWidth(text, RuleFontFor(height, ppi).char_height) < width + width / 4)
    height += 5;
  ResizeClient(s, width, height);
}

void ExpectCutAtBothEdges(Session& s, const LabelShot& shot, const std::wstring& text) {
  if (Untrusted(shot)) return;
  const std::uint32_t face = Face();
  const int width = shot.shown.width, height = shot.shown.height;
  // The whole line, drawn wide enough to hold it, and its middle `width` columns.
  const int margin = shot.char_height * static_cast<int>(text.size());
  const Image whole = DrawTextFace(text, width + 2 * margin, height, shot.char_height);
  const RECT line = InkBox(whole, face);
  SaveBmp(whole, Stem(s, "whole_line") + L".bmp");
  s.report.Require(line.right - line.left > width,
                   "the line is wider than the " + std::to_string(width) + " px label",
                   std::to_string(line.right - line.left) + " px");
  s.report.Expect(ColumnHasInk(shot.shown, 0, face) && ColumnHasInk(shot.shown, width - 1, face),
                  "it is cut at both edges: ink in the first and the last column", Spans(shot.ink));
  const Image middle = Columns(whole, margin, width, face);
  const int differing = BestDifference(shot.shown, middle);
  if (!s.report.Expect(
          differing <= kFewPixels,
          "what shows is the middle of the whole line: centred, cut alike on both sides",
          Differing(differing, shot.shown))) {
    const std::wstring stem = Stem(s, "middle_line");
    if (SaveBmp(middle, stem + L"-expected.bmp") && SaveBmp(shot.shown, stem + L"-client.bmp"))
      ShowFailedDrawing(s, stem + L"-expected.bmp", middle, stem + L"-client.bmp", shot.shown,
                        Compare::LABEL);
  }
}

}  // namespace probe
