// The benchmark and soak driver. It runs inside the programs' Wine desktop,
// starts each program itself and watches it from outside, as a user's tools would.
//
//   bench_driver start RUNS PRODUCT_DIR FLOOR_DIR BARE_WINDOW_DIR
//   bench_driver idle SECONDS MEMORY_AT_SECONDS PRODUCT_DIR FLOOR_DIR BARE_WINDOW_DIR
//   bench_driver sleeps ROUNDS PRODUCT_DIR FLOOR_DIR BARE_WINDOW_DIR
//   bench_driver cpu ROUNDS PRODUCT_DIR FLOOR_DIR BARE_WINDOW_DIR
//   bench_driver wakes SECONDS TRACE_FILE PRODUCT_DIR FLOOR_DIR BARE_WINDOW_DIR
//   bench_driver poll TICKS INSTANT_DIR SLOW_DIR
//   bench_driver resize ROUNDS PER_ROUND PRODUCT_DIR FLOOR_DIR BARE_WINDOW_DIR
//   bench_driver soak-gdi RESIZES SECONDS TRACE_FILE DIR
//   bench_driver slow-read DIR
//   bench_driver random-close RUNS SEED DIR
//   bench_driver paint-trace TRACE_FILE DIR
//   bench_driver paint-copies TRACE_FILE DIR ROAD
//
// PRODUCT_DIR holds thermometer.exe and the fake kelvralib.dll with the script
// bench/run writes, FLOOR_DIR floor.exe with the same library and script,
// BARE_WINDOW_DIR bare_window.exe; the other folders hold thermometer.exe and the
// fake kelvralib.dll, whose script the driver writes. TRACE_FILE is where the
// driver's stderr goes: a child's Wine trace is written there.
#include <cstdio>
#include <cwchar>

#include "commands.h"

namespace {

struct Command {
  const wchar_t* name;
  std::size_t arguments;
  int (*run)(const bench::Args&);
};

constexpr Command kCommands[] = {
    // bench/run
    {L"start", 4, bench::BenchStart},
    {L"idle", 5, bench::BenchIdle},
    {L"sleeps", 4, bench::BenchSleeps},
    {L"cpu", 4, bench::BenchCpu},
    {L"wakes", 5, bench::BenchWakes},
    {L"poll", 3, bench::BenchPoll},
    {L"resize", 5, bench::BenchResize},
    // bench/run --soak, the soak tests, the paint copies' tests and bench/paint-trace
    {L"soak-gdi", 4, bench::SoakGdi},
    {L"slow-read", 1, bench::SoakSlowRead},
    {L"random-close", 3, bench::SoakRandomClose},
    {L"paint-trace", 2, bench::PaintTrace},
    {L"paint-copies", 3, bench::PaintCopies},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 2) {
    for (const Command& command : kCommands) {
      if (std::wcscmp(argv[1], command.name) != 0) continue;
      bench::Args args(argv + 2, argv + argc);
      if (args.size() == command.arguments) return command.run(args);
    }
  }
  std::fputs("usage: bench_driver COMMAND ARGS... (see the top of main.cpp)\n", stderr);
  return 2;
}
