// Wine's debug trace of a child, read while it grows. A child's trace goes
// to the driver's stderr, which bench/run sends to a file and names to us.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace bench {

class TraceTail {
 public:
  explicit TraceTail(std::wstring path) : path_(std::move(path)) {}
  // The complete lines written since the last call.
  std::vector<std::string> NewLines();
  void SkipToEnd() { NewLines(); }

 private:
  std::wstring path_;
  unsigned long long offset_ = 0;
  std::string partial_;
};

// A line of the driver's own in the trace, which its stderr shares with the
// child: "COMMAND: TEXT", marking a stretch for a reader (or a count) of it.
void MarkTrace(const char* command, const std::string& text);

// The process's live GDI object count, from the counter that Wine's +gdi
// channel prints on every allocation ("allocated ... N/65536") and release
// ("freed ... N/65536", the count before the release).
class GdiCount {
 public:
  void Feed(const std::string& line);
  std::optional<int> live() const { return live_; }

 private:
  std::optional<int> live_;
};

// Messages a thread took from its queue, from the +msg channel's
// "peek_message got ..." line, one per message the loop was woken for.
int CountRetrievedMessages(const std::vector<std::string>& lines, DWORD tid);

}  // namespace bench
