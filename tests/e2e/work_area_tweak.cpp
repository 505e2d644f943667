#include "work_area_tweak.h"

#include "files.h"
#include "text.h"

namespace probe {
using namespace test_support;
namespace {

// Not written to the user's profile: the shell sets the work area again
// when the user signs in.
bool SetWorkArea(RECT area) {
  return SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, SPIF_SENDCHANGE) != 0;
}

// An edge as the undo file has it: a monitor left of or above the main one
// has negative coordinates.
LONG Edge(const std::string& word) {
  const bool negative = !word.empty() && word[0] == '-';
  const auto value = static_cast<LONG>(ParseNumber(negative ? word.substr(1) : word, 10));
  return negative ? -value : value;
}

}  // namespace

WorkAreaTweak::WorkAreaTweak(const RECT& area, std::wstring undo_file)
    : undo_(std::move(undo_file)) {
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &old_, 0)) return;
  // Nothing changes unless the way back is on disk.
  const std::string undo = std::to_string(old_.left) + " " + std::to_string(old_.top) + " " +
                           std::to_string(old_.right) + " " + std::to_string(old_.bottom) + "\n";
  if (!undo_.Save(undo)) return;
  set_ = SetWorkArea(area);
}

WorkAreaTweak::~WorkAreaTweak() {
  if (undo_.saved()) SetWorkArea(old_);
}

bool WorkAreaTweak::Undo(const std::wstring& undo_file) {
  return UndoFile::PutBack(undo_file, [](const std::string& undo) {
    Words words(undo);
    LONG edges[4] = {};
    bool whole = true;
    for (LONG& edge : edges) {
      const std::string word = words.Next();
      whole = whole && !word.empty();
      edge = Edge(word);
    }
    if (whole) SetWorkArea({edges[0], edges[1], edges[2], edges[3]});
  });
}

}  // namespace probe
