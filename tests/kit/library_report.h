// The library report: checks a kelvralib.dll from the outside, running the
// calls in a process of its own (library_run.h), so that a library that ends
// its process or never returns still gets its report, on the console and in
// a file.
#pragma once

#include <string>

namespace kit {

struct ReportRequest {
  std::wstring dll;           // the library to check
  std::wstring report;        // the file the report goes to
  double give_up_ms = 30000;  // a call that takes longer never returns
};

// 0: nothing to report; 1: something to report (what the program copes
// with, or a fault); 2: the program cannot use the library at all, or the
// check could not finish. The last line says which, in words.
int ReportOnLibrary(const ReportRequest& request);

}  // namespace kit
