// The driver's commands: each runs one measurement or one soak and prints
// its lines (see checks.h and report.h). The return value is the process exit code.
#pragma once

#include <string>
#include <vector>

namespace bench {

using Args = std::vector<std::wstring>;

int BenchStart(const Args& args);
int BenchIdle(const Args& args);
int BenchSleeps(const Args& args);
int BenchCpu(const Args& args);
int BenchWakes(const Args& args);
int BenchPoll(const Args& args);
int BenchResize(const Args& args);
int SoakGdi(const Args& args);
int SoakSlowRead(const Args& args);
int SoakRandomClose(const Args& args);
int PaintTrace(const Args& args);
int PaintCopies(const Args& args);

}  // namespace bench
