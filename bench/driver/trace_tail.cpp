#include "trace_tail.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

std::vector<std::string> TraceTail::NewLines() {
  std::vector<std::string> lines;
  HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lines;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset_);
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  static char buffer[1 << 16];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    offset_ += got;
    partial_.append(buffer, got);
    std::size_t start = 0, end;
    while ((end = partial_.find('\n', start)) != std::string::npos) {
      lines.emplace_back(partial_, start, end - start);
      start = end + 1;
    }
    partial_.erase(0, start);
  }
  CloseHandle(file);
  return lines;
}

void GdiCount::Feed(const std::string& line) {
  const bool allocated = line.find(":alloc_gdi_handle allocated ") != std::string::npos;
  const bool freed = !allocated && line.find(":free_gdi_handle freed ") != std::string::npos;
  if (!allocated && !freed) return;
  const std::size_t slash = line.rfind('/');
  if (slash == std::string::npos) return;
  const std::size_t space = line.rfind(' ', slash);
  if (space == std::string::npos) return;
  const int count = std::atoi(line.c_str() + space + 1);
  live_ = allocated ? count : count - 1;
}

void MarkTrace(const char* command, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", command, text.c_str());
  std::fflush(stderr);
}

int CountRetrievedMessages(const std::vector<std::string>& lines, DWORD tid) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04lx:", static_cast<unsigned long>(tid));
  int count = 0;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0 && line.find(":peek_message got ") != std::string::npos) ++count;
  }
  return count;
}

}  // namespace bench
