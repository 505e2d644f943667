// check-library.exe: the report on a kelvralib.dll (library_report.h).
//
//   check-library.exe [PATH]   reports on PATH, by default the kelvralib.dll
//                              beside this exe; the report also goes to
//                              library-report.txt beside it
//   check-library.exe --run PATH
//                              the checking process itself (library_run.h)
#include <windows.h>

#include <string>

#include "console.h"
#include "library_report.h"
#include "library_run.h"
#include "paths.h"

namespace {

// A relative path as the console meant it.
std::wstring FullPath(const wchar_t* path) {
  wchar_t full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH ? std::wstring(full, length) : std::wstring(path);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring first = argc > 1 ? argv[1] : L"";
  if (first == L"--run" && argc == 3) return kit::RunLibrary(argv[2]);
  if (argc > 2) return 2;
  kit::ReportRequest request;
  request.dll = argc == 2 ? FullPath(argv[1])
                          : test_support::Beside(test_support::ExePath(), L"kelvralib.dll");
  request.report = test_support::Beside(test_support::ExePath(), L"library-report.txt");
  const int code = kit::ReportOnLibrary(request);
  kit::KeepConsoleOpen();
  return code;
}
