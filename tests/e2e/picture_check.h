// What a failed drawing check leaves for a person to look at: beside the two
// pictures it compared, a third with the pixels that differ in red, and a
// note in the log naming all three, which the kit's results.html shows side
// by side. And the screen as it was when a row first failed, for a row that
// failed before it had a picture of its own (no window, a box in the way).
#pragma once

#include <string>

#include "checks.h"
#include "pixels.h"
#include "session.h"

namespace probe {

// How a drawing check compared its pictures: every pixel, or as the label's
// text is compared (the outer columns left out, at the best of three
// horizontal shifts, as centring may round half a pixel either way).
enum class Compare { EXACT, LABEL };

// The pixels of `seen` that CountDifferent(seen, expected, area, dx) counts,
// in pure red; every other pixel of `seen` faded towards white, so that no
// pixel of the rest is red.
Image DifferencePicture(const Image& seen, const Image& expected, const RECT& area, int dx);

// For a drawing check that failed, after its FAIL line: the difference
// picture beside `expected_bmp` (its name with "expected" made "difference")
// and the note that names the three files. Both pictures are saved already.
void ShowFailedDrawing(Session& s, const std::wstring& expected_bmp, const Image& expected,
                       const std::wstring& seen_bmp, const Image& seen, Compare how);

// A check of what a capture of the screen shows (Expect's arguments). Where
// the capture cannot be trusted (Image::untrusted) it fails as the capture's
// fault, with its cause, and says nothing of the program's drawing.
bool ExpectShown(test_support::Checks& report, const Image& shown, bool ok, const std::string& what,
                 const std::string& seen);

// The whole virtual desktop into DIR\screen.bmp, and a note that says so.
void SaveScreenAtFailure(const test_support::Checks& report, const std::wstring& dir);

}  // namespace probe
