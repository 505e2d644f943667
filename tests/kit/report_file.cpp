#include "report_file.h"

#include <windows.h>

#include "console.h"

namespace kit {
namespace {

void WriteBytes(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

ReportFile::ReportFile(const std::wstring& path)
    : file_(test_support::NullIfInvalid(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                                    nullptr, CREATE_ALWAYS, 0, nullptr))) {
  if (file_) WriteBytes(file_.get(), "\xEF\xBB\xBF");
}

void ReportFile::Line(const std::string& text) {
  ConsoleLine(text);
  FileLine(text);
  lines_.push_back(text);
}

void ReportFile::FileLine(const std::string& text) {
  if (file_) WriteBytes(file_.get(), text + "\r\n");
}

}  // namespace kit
