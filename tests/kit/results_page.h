// results.html, beside results.txt: the same lines, for a browser, with each
// run row's log linked and a failed row's pictures shown. For a failed
// drawing check, the expected, the seen and the difference picture side by
// side (the probe's note in the row's log names them); for a failed row, the
// screen as it was at its first failed check. Plain HTML 4 with BMP
// pictures, no script and nothing fetched: the browser of every Windows from
// XP SP3 on shows it.
#pragma once

#include <string>
#include <vector>

#include "report_file.h"
#include "row_run.h"

namespace kit {

enum class Verdict { PASS, FAIL, SKIP };

class ResultsPage {
 public:
  // Replaces results.html in the kit's folder.
  explicit ResultsPage(const KitFolders& kit);

  // Each takes the lines results.txt got for it (ReportFile::TakeLines).
  void Header(const std::vector<std::string>& lines);
  void Row(const std::string& name, Verdict verdict, const std::vector<std::string>& lines);
  void Closing(const std::vector<std::string>& lines);

 private:
  void Pictures(const std::string& name);
  void Picture(const std::string& name, const std::string& file, const std::string& caption);

  const KitFolders& kit_;
  ReportFile page_;
};

}  // namespace kit
