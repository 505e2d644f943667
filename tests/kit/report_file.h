// Lines for a reader at the console (console.h) and in a text file at once,
// as the kit's two reports (results.txt, library-report.txt) are written: the
// file in UTF-8 with a byte-order mark, which Notepad reads on every Windows
// since XP, and CRLF.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "handles.h"

namespace kit {

class ReportFile {
 public:
  // Replaces the file; a file that cannot be made leaves the console alone.
  explicit ReportFile(const std::wstring& path);

  void Line(const std::string& text);      // on the console and in the file
  void FileLine(const std::string& text);  // in the file only
  bool ok() const { return static_cast<bool>(file_); }
  // The lines Line wrote since the last call, for results.html.
  std::vector<std::string> TakeLines() { return std::exchange(lines_, {}); }

 private:
  test_support::KernelHandle file_;
  std::vector<std::string> lines_;
};

}  // namespace kit
