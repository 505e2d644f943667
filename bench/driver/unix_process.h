// What Linux knows about a child that Wine does not pass on: its threads'
// context switches (how often it went to sleep and was woken) and their CPU
// time in nanoseconds. Read through Wine's Z: drive from /proc.
#pragma once

#include <optional>
#include <string>

namespace bench {

// The Linux process whose command line holds windows_path (the driver starts
// every child by its full path, and each run uses a folder of its own).
std::optional<unsigned> FindUnixPid(const std::wstring& windows_path);

struct UnixCounters {
  unsigned long long voluntary_switches = 0;  // the thread blocked, then was woken
  unsigned long long involuntary_switches = 0;
  double cpu_ms = 0;  // schedstat: time on a CPU, all threads
  int threads = 0;
};
std::optional<UnixCounters> ReadUnixCounters(unsigned unix_pid);

}  // namespace bench
