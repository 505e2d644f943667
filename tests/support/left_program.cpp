#include "left_program.h"

#include <cstdint>
#include <optional>

#include "files.h"
#include "handles.h"
#include "text.h"

namespace test_support {
namespace {

// When the process started, in FILETIME's 100 ns units.
std::optional<std::uint64_t> StartTime(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
  return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

}  // namespace

bool RecordProgram(const std::wstring& file, HANDLE process, DWORD pid) {
  const auto start = StartTime(process);
  return start && WriteWholeFile(file, std::to_string(pid) + " " + std::to_string(*start) + "\n");
}

bool EndRecordedProgram(const std::wstring& file) {
  const auto lines = Lines(ReadWholeFile(file));
  if (lines.empty()) return false;
  Words words(lines[0]);
  const auto pid = ParseWholeNumber(words.Next(), 10);
  const auto start = ParseWholeNumber(words.Next(), 10);
  if (!pid || !start || *pid == 0) return false;
  KernelHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE,
                                   FALSE, static_cast<DWORD>(*pid)));
  if (!process || WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT ||
      StartTime(process.get()) != start)
    return false;
  TerminateProcess(process.get(), 1);
  WaitForSingleObject(process.get(), 5000);
  return true;
}

}  // namespace test_support
