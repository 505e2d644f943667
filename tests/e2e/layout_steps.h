// Steps of the layout rows: the label as the user sees it, against the
// probe's own drawing of the same text in the same font and size, and where
// its ink lies.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "pixels.h"
#include "session.h"

namespace probe {

// A picture of the label next to the probe's drawing of it.
struct LabelShot {
  Image shown;
  Image expected;
  int ppi = 0;          // the density it was drawn at
  int points = 0;       // the rule's size for the label's height
  int char_height = 0;  // the same in pixels, at that density
  int differing = 0;    // pixels that differ, at the best one-pixel shift
  RECT ink{};           // where the shown text's ink lies
  RECT expected_ink{};
};

// Waits (bounded) until the label matches the probe's drawing of `text` at
// the rule's size for its height at `ppi` (the window's own density unless a
// change told the program another), in `colours`, saves both pictures
// (ROW[-TAG]-client.bmp and -expected.bmp) and checks the match.
LabelShot ExpectLabelAtRuleSize(Session& s, const std::wstring& text, const std::string& tag,
                                std::optional<int> ppi = std::nullopt,
                                FaceColours colours = SystemFaceColours());

// The window at `origin` with a client area of `client`, all of it the
// label's; saves the whole window as ROW-window.bmp.
void ExpectWindowGeometry(Session& s, POINT origin, SIZE client);

// From the moment the probe finds the window: `text` comes at the rule's
// size at the window's density, and no frame captured on the way shows it at
// the stored font's character height there (what the window drew before it
// was found is not seen).
void ExpectFirstShowAtRuleSize(Session& s, const std::wstring& text, const RuleFont& stored);

// The ink's top where the drawing at the top puts it, its centre at the
// centre of the width, and nothing but the button face around it.
void ExpectTopCentredOnFace(Session& s, const LabelShot& shot);

// The reading whole, as at 96 ppi: its ink inside the label with a margin on
// every side, and taking the share of the label's width and height that
// `text` takes in the stored window at 96 ppi, as the probe draws it there.
void ExpectReadingWhole(Session& s, const LabelShot& shot, const std::wstring& text);

// The glyphs' height in pixels: within two of the drawing at the rule's size,
// and taller than in `before` (grows) or the same.
void ExpectGlyphHeight(Session& s, const LabelShot& now, const LabelShot& before, bool grows);

// Sizes the form from outside, as a user dragging its frame would, to a
// client area of width x height; waits until the form and the label have it.
void ResizeClient(Session& s, int width, int height);

// Sizes the form to a client area 120 px wide, or as narrow as the system
// lets a window be where that is wider, and tall enough that `text` at the
// rule's size is wider than that by a quarter; waits as ResizeClient does.
void ResizeNarrowerThanText(Session& s, const std::wstring& text);

// Text wider than the label: ink in both edge columns, and what is left is
// the middle of the whole line.
void ExpectCutAtBothEdges(Session& s, const LabelShot& shot, const std::wstring& text);

}  // namespace probe
