#include "row_run.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "checks.h"
#include "clock.h"
#include "files.h"
#include "handles.h"
#include "left_program.h"
#include "process.h"
#include "row_files.h"
#include "text.h"

namespace kit {
namespace {

using test_support::FilesIn;
using test_support::KernelHandle;
using test_support::Utf8;
using test_support::Wide;

constexpr double kRestoreBoundMs = 20000;
using test_support::kUndoFiles;
constexpr int kShownFailures = 6;

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Empties the row's folder of an earlier run, or makes it.
bool FreshFolder(const std::wstring& dir) {
  CreateDirectoryW(dir.c_str(), nullptr);
  for (const auto& name : FilesIn(dir, L"*")) DeleteFileW((dir + L"\\" + name).c_str());
  return Exists(dir) && FilesIn(dir, L"*").empty();
}

// A file that the child's stdout and stderr go to.
KernelHandle InheritableFile(const std::wstring& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return KernelHandle(test_support::NullIfInvalid(
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                  CREATE_ALWAYS, 0, nullptr)));
}

// probe.exe ARGUMENTS, its output in `log`; its exit code, or nothing if it
// had to be ended after bound_ms.
std::optional<DWORD> RunProbe(const KitFolders& kit, const std::wstring& arguments,
                              const std::wstring& log, double bound_ms) {
  KernelHandle output = InheritableFile(log);
  auto probe = test_support::ChildProcess::Start(kit.bin(), L"probe.exe", nullptr, arguments,
                                                 {.output = output.get()});
  if (!probe) return std::nullopt;
  // The rows that need a window in front: the probe may take the foreground
  // where the runner has it (Windows refuses it to any other process).
  AllowSetForegroundWindow(probe->pid());
  const auto code = probe->WaitExit(bound_ms);
  if (!code) probe->Kill();
  return code;
}

bool HasUndo(const std::wstring& dir) {
  for (const wchar_t* name : kUndoFiles)
    if (Exists(dir + L"\\" + name)) return true;
  return false;
}

// The program the row's probe started, if it still runs: ended by the
// probe's record of it, never by its name.
bool EndLeftProgram(const std::wstring& dir) {
  return test_support::EndRecordedProgram(dir + L"\\" + test_support::kProgramRecordFile);
}

bool Copy(const std::wstring& from, const std::wstring& to) {
  return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

// The library of the row with the DLLs it brings beside it (its folder's
// every DLL), into `dir`.
bool CopyLibrary(const std::wstring& library, const std::wstring& dir) {
  const std::wstring folder = library.substr(0, library.rfind(L'\\'));
  const auto names = FilesIn(folder, L"*.dll");
  return !names.empty() && std::all_of(names.begin(), names.end(), [&](const std::wstring& name) {
    return Copy(folder + L"\\" + name, dir + L"\\" + name);
  });
}

}  // namespace

std::wstring KitFolders::bin() const {
  return top + L"\\bin";
}

std::wstring KitFolders::runs() const {
  return top + L"\\runs";
}

std::wstring KitFolders::Library(rows::Library library) const {
  if (library == rows::Library::NO_LIBRARY) return {};
  return bin() + L"\\" + rows::kLibraryFolders[static_cast<int>(library)] + L"\\kelvralib.dll";
}

RowOutcome RunRow(const KitFolders& kit, const rows::RowFacts& row, const RunOptions& options) {
  RowOutcome outcome;
  const double start = test_support::NowMs();
  const std::wstring dir = kit.runs() + L"\\" + Wide(row.name);
  CreateDirectoryW(kit.runs().c_str(), nullptr);
  if (!FreshFolder(dir) || !Copy(kit.program, dir + L"\\thermometer.exe") ||
      (row.library != rows::Library::NO_LIBRARY && !CopyLibrary(kit.Library(row.library), dir))) {
    outcome.seen.push_back("could not make the row's folder " + Utf8(dir));
    return outcome;
  }
  const std::wstring older = options.as_older_windows ? L"--old-windows " : L"";
  const auto code = RunProbe(kit, older + Wide(row.name) + L" \"" + dir + L"\"",
                             dir + L"\\probe.log", kRowBoundSeconds * 1000.0);
  outcome.seconds = (test_support::NowMs() - start) / 1000;

  bool finished = false;
  const std::string not_run =
      std::string("note ") + row.name + ": " + test_support::kPartNotRunHere;
  for (const auto& line : test_support::Lines(test_support::ReadWholeFile(dir + L"\\probe.log"))) {
    if (line.rfind(not_run, 0) == 0) outcome.not_run.push_back(line.substr(not_run.size()));
    if (line.rfind("FAIL ", 0) == 0 ||
        line.rfind(std::string("note ") + row.name + ": stopped", 0) == 0) {
      if (outcome.seen.size() < kShownFailures) outcome.seen.push_back(line);
    }
    if (line.rfind(std::string("PASSED ") + row.name + ":", 0) == 0) finished = true;
  }
  if (!code) {
    outcome.seen.push_back("the probe did not finish within " + std::to_string(kRowBoundSeconds) +
                           " s and was ended");
    // What held it, while it is still there, for results.html; unless the
    // probe kept the screen at an earlier failure.
    const std::wstring screen = dir + L"\\" + test_support::kScreenFile;
    if (!Exists(screen))
      RunProbe(kit, L"screenshot \"" + screen + L"\"", dir + L"\\screenshot.log", kRestoreBoundMs);
  } else if (!finished && outcome.seen.empty())
    outcome.seen.push_back("the probe ended before the row did, exit code " +
                           std::to_string(*code));
  outcome.passed = code == 0u && finished;

  if (EndLeftProgram(dir)) outcome.done.push_back("ended the program the row left running");
  if (HasUndo(dir)) {
    RunProbe(kit, L"restore-settings \"" + dir + L"\"", dir + L"\\restore.log", kRestoreBoundMs);
    outcome.done.push_back("put back the settings the row changed");
  }
  // The pictures stay for a failed row only.
  if (outcome.passed && !options.keep_pictures)
    for (const auto& name : FilesIn(dir, L"*.bmp")) DeleteFileW((dir + L"\\" + name).c_str());
  return outcome;
}

std::vector<std::string> UndoEarlierRuns(const KitFolders& kit) {
  std::vector<std::string> done;
  for (const auto& name : FilesIn(kit.runs(), L"*")) {
    const std::wstring dir = kit.runs() + L"\\" + name;
    // A closed console ends the kit and the probe, not the program's window.
    if (EndLeftProgram(dir))
      done.push_back("Ended the program an earlier run of " + Utf8(name) + " left running");
    if (!HasUndo(dir)) continue;
    RunProbe(kit, L"restore-settings \"" + dir + L"\"", dir + L"\\restore.log", kRestoreBoundMs);
    done.push_back("Put back the settings an earlier run of " + Utf8(name) + " left changed");
  }
  return done;
}

}  // namespace kit
