#include "library_report.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "call_result.h"
#include "clock.h"
#include "files.h"
#include "handles.h"
#include "library_findings.h"
#include "paths.h"
#include "pe_file.h"
#include "process.h"
#include "report_file.h"
#include "system_facts.h"
#include "text.h"
#include "vcl/x87.h"

namespace kit {
namespace {

using test_support::Utf8;

constexpr int kCannotUse = 2;

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = text ? text : L"";
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  return "error " + std::to_string(error) + (message.empty() ? "" : ": " + Utf8(message));
}

// What the headers say, before anything is loaded; empty if it may be tried.
std::string RefusedByHeaders(const std::wstring& dll) {
  const PeFile file = ReadPeFile(dll);
  const std::string name = Utf8(test_support::FileNameOf(dll));
  switch (file.kind) {
    case PeKind::kMissing:
      return "There is no " + name + " at " + Utf8(dll) +
             ". Put the sensor's library beside check-library.exe, or name it: "
             "check-library.cmd PATH.";
    case PeKind::kNotPe:
      return name +
             " is not a Windows library (it has no Windows program header): Windows would "
             "refuse to start the program with it.";
    case PeKind::kProgram:
      return name +
             " is a program, not a library: Windows would refuse to start the program with it.";
    case PeKind::kDllOther:
      return name + " is a library for " + MachineName(file.machine) +
             " (64-bit) processors. The program is 32-bit, and so must its library be: Windows "
             "would refuse to start the program with it. Ask the sensor's maker for the 32-bit "
             "kelvralib.dll.";
    case PeKind::kDll32:
      break;
  }
  return {};
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Where Windows finds a DLL the library imports, when it starts the program
// beside the library: beside it first, then in the system's folders, then on
// PATH; empty where it finds none.
std::string WhereFound(const std::wstring& folder, const std::string& name) {
  const std::wstring wide = test_support::Wide(name);
  if (FileExists(folder + L"\\" + wide)) return "beside it";
  wchar_t system[MAX_PATH] = {};
  if (const UINT n = GetSystemDirectoryW(system, MAX_PATH);
      n > 0 && n < MAX_PATH && FileExists(std::wstring(system, n) + L"\\" + wide))
    return "in the system";
  if (const UINT n = GetWindowsDirectoryW(system, MAX_PATH);
      n > 0 && n < MAX_PATH && FileExists(std::wstring(system, n) + L"\\" + wide))
    return "in the system";
  std::string lower = name;  // ASCII, as DLL names are
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower.rfind("api-ms-", 0) == 0 || lower.rfind("ext-ms-", 0) == 0)
    return "in the system (a name Windows maps to its own DLLs)";
  wchar_t found[MAX_PATH] = {};
  if (const DWORD n = SearchPathW(nullptr, wide.c_str(), nullptr, MAX_PATH, found, nullptr);
      n > 0 && n < MAX_PATH)
    return "on the PATH, at " + Utf8(std::wstring(found, n));
  return {};
}

// A folder of its own under %TEMP% that holds what the program's folder
// would: check-library-bound.exe in the program's place, the library as
// kelvralib.dll, and the files beside the library (its DLLs, its settings).
// Removed with everything in it when it goes.
class BoundFolder {
 public:
  explicit BoundFolder(const std::wstring& dll) {
    wchar_t temp[MAX_PATH] = {};
    const DWORD n = GetTempPathW(MAX_PATH, temp);
    if (n == 0 || n >= MAX_PATH) return;
    path_ = std::wstring(temp, n) + L"check-library-" +
            test_support::Wide(std::to_string(GetCurrentProcessId()));
    if (!CreateDirectoryW(path_.c_str(), nullptr)) {
      path_.clear();
      return;
    }
    const std::wstring from = test_support::FolderOf(dll);
    constexpr DWORD kLargest = 64u << 20;  // an installer left beside it, say, is not copied
    for (const std::wstring& name : test_support::FilesIn(from, L"*")) {
      const std::wstring file = from + L"\\" + name;
      WIN32_FILE_ATTRIBUTE_DATA data{};
      if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) ||
          data.nFileSizeHigh != 0 || data.nFileSizeLow > kLargest)
        continue;
      CopyFileW(file.c_str(), (path_ + L"\\" + name).c_str(), FALSE);
    }
    const std::wstring own = test_support::FolderOf(test_support::ExePath());
    ok_ = CopyFileW(dll.c_str(), (path_ + L"\\kelvralib.dll").c_str(), FALSE) &&
          CopyFileW((own + L"\\check-library-bound.exe").c_str(),
                    (path_ + L"\\check-library-bound.exe").c_str(), FALSE);
  }
  ~BoundFolder() {
    if (path_.empty()) return;
    for (const std::wstring& name : test_support::FilesIn(path_, L"*"))
      DeleteFileW((path_ + L"\\" + name).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  BoundFolder(const BoundFolder&) = delete;
  BoundFolder& operator=(const BoundFolder&) = delete;

  bool ok() const { return ok_; }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
  bool ok_ = false;
};

// The checking process and what it has said so far.
class Run {
 public:
  // check-library.exe --run DLL: the library loaded late.
  explicit Run(const std::wstring& dll)
      : Run(test_support::FolderOf(test_support::ExePath()),
            test_support::FileNameOf(test_support::ExePath()), L"--run \"" + dll + L"\"") {}

  Run(const std::wstring& folder, const std::wstring& exe, const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return;
    read_ = test_support::KernelHandle(read);
    test_support::KernelHandle writer(write);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    child_ = test_support::ChildProcess::Start(folder, exe, nullptr, arguments,
                                               {.output = writer.get()});
  }

  bool started() const { return child_.has_value(); }
  test_support::ChildProcess& child() { return *child_; }

  // The lines that have come in full since the last call.
  std::vector<std::string> NewLines() {
    DWORD available = 0;
    while (PeekNamedPipe(read_.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      std::string chunk(available, '\0');
      DWORD got = 0;
      if (!ReadFile(read_.get(), chunk.data(), available, &got, nullptr) || got == 0) break;
      pending_.append(chunk, 0, got);
    }
    std::vector<std::string> lines;
    std::size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
      std::string line = pending_.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      pending_.erase(0, end + 1);
    }
    return lines;
  }

 private:
  test_support::KernelHandle read_;
  std::optional<test_support::ChildProcess> child_;
  std::string pending_;
};

// What the checking process said, gathered.
struct Events {
  std::string current;  // the call begun and not yet over
  bool done = false;
  bool loaded = false;
  LoadResult load;
  DWORD loadError = 0;
  std::vector<std::string> missing;
  std::vector<CallResult> calls;
};

class Reporter {
 public:
  explicit Reporter(const ReportRequest& request)
      : request_(request), out_(request.report), facts_(ReadSystemFacts()) {
    separator_ = facts_.decimalSeparator.empty() ? L'.' : facts_.decimalSeparator[0];
  }

  int Report() {
    out_.Line("Library report on " + Utf8(request_.dll));
    out_.Line(WindowsText(facts_) + ", decimal separator " +
              test_support::Quoted(facts_.decimalSeparator));
    if (const std::string refused = RefusedByHeaders(request_.dll); !refused.empty())
      return Verdict(kCannotUse, refused);
    ReportImports();
    Run run(request_.dll);
    if (!run.started())
      return Verdict(kCannotUse, "check-library.exe could not start its checking process.");
    const bool hung = !Follow(run);
    return Conclude(run, hung);
  }

 private:
  // The DLLs the library needs before it can load, and where each is found.
  void ReportImports() {
    const std::wstring folder = test_support::FolderOf(request_.dll);
    out_.Line("");
    out_.Line("DLLs it imports:");
    for (const std::string& name : ReadPeFile(request_.dll).imports) {
      const std::string where = WhereFound(folder, name);
      out_.Line("  " + name + ": " +
                (where.empty() ? "missing, neither beside it nor in the system nor on the PATH: "
                                 "Windows would refuse to start the program"
                               : where));
    }
    out_.Line("");
  }

  // Takes the checking process's lines as they come; false if it went 30 s
  // without a word inside a call, and was ended.
  bool Follow(Run& run) {
    double last = test_support::NowMs();
    for (;;) {
      const bool ended = !run.child().Running();
      for (const auto& line : run.NewLines()) {
        Take(line);
        last = test_support::NowMs();
      }
      if (events_.done || ended) return true;
      if (test_support::NowMs() - last > request_.give_up_ms) {
        run.child().Kill();
        return false;
      }
      WaitForSingleObject(run.child().handle(), 20);
    }
  }

  void Take(const std::string& line) {
    test_support::Words words(line);
    const std::string what = words.Next();
    if (what == "begin") {
      events_.current = words.Next();
    } else if (what == "loaded") {
      events_.loaded = true;
      events_.load.ms = test_support::ParseDecimal(words.Next());
      events_.load.x87_before =
          static_cast<std::uint16_t>(test_support::ParseNumber(words.Next(), 16));
      events_.load.x87_after =
          static_cast<std::uint16_t>(test_support::ParseNumber(words.Next(), 16));
      events_.load.sse = words.Next() == "1";
      events_.load.mxcsr_before =
          static_cast<std::uint32_t>(test_support::ParseNumber(words.Next(), 16));
      events_.load.mxcsr_after =
          static_cast<std::uint32_t>(test_support::ParseNumber(words.Next(), 16));
      events_.current.clear();
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.1f ms", events_.load.ms);
      out_.Line("loaded in " + std::string(ms));
    } else if (what == "load_failed") {
      events_.loadError = static_cast<DWORD>(test_support::ParseNumber(words.Next(), 10));
      events_.current.clear();
    } else if (what == "missing") {
      events_.missing.push_back(words.Next());
    } else if (what == "done") {
      events_.done = true;
      events_.current.clear();
    } else if (const auto call = CallFromLine(line)) {
      events_.calls.push_back(*call);
      events_.current.clear();
      if (call->name == "get_temp") ++reads_;
      out_.Line(CallLine(*call, reads_, separator_));
    }
  }

  int Conclude(Run& run, bool hung) {
    const std::string name = Utf8(test_support::FileNameOf(request_.dll));
    if (events_.loadError)
      return Verdict(kCannotUse, "Windows could not load " + name + " (" +
                                     SystemMessage(events_.loadError) +
                                     "); it would refuse to start the program the same way.");
    if (!events_.missing.empty()) {
      std::string names;
      for (const auto& missing : events_.missing) names += (names.empty() ? "" : ", ") + missing;
      return Verdict(kCannotUse, name + " lacks " + names +
                                     ", which the program calls: Windows would refuse to start "
                                     "the program with it.");
    }
    const std::string during = events_.current == "load" ? "while it loaded (its start-up code)"
                                                         : "inside " + events_.current;
    if (hung)
      return Verdict(kCannotUse, name + " had not returned " + during + " after " +
                                     std::to_string(static_cast<int>(request_.give_up_ms / 1000)) +
                                     " s: the program's window would freeze the same way. The "
                                     "check gave up and ended its checking process.");
    if (!events_.done) {
      const auto code = run.child().WaitExit(5000);
      char text[16];
      std::snprintf(text, sizeof text, code && *code >= 0xC0000000 ? "%08lX" : "%lu",
                    code ? *code : 0ul);
      const std::string how = code && *code >= 0xC0000000
                                  ? " crashed the process (exception " + std::string(text) + ")"
                                  : " ended the process (exit code " + std::string(text) + ")";
      return Verdict(kCannotUse, name + how + " " + during +
                                     ", as a library does on an error its runtime does not "
                                     "handle (an Ada runtime does): the program would vanish the "
                                     "same way, without releasing the sensor.");
    }
    out_.Line("");
    int found = 0;
    for (const auto& finding : Findings(events_.load, events_.calls)) {
      out_.Line((finding.found ? "FOUND " : "ok    ") + finding.text);
      if (finding.found) ++found;
    }
    if (std::any_of(events_.calls.begin(), events_.calls.end(),
                    [](const CallResult& call) { return call.faulted; })) {
      const Finding bound = FaultAsTheProgramMeetsIt();
      out_.Line((bound.found ? "FOUND " : "ok    ") + bound.text);
      if (bound.found) ++found;
    }
    if (!events_.calls.empty() && events_.calls.front().faulted)
      return Verdict(kCannotUse,
                     "The open crashed: the program shows the fault and takes no readings.");
    if (found == 0)
      return Verdict(0, "Nothing to report: the library does what its interface says.");
    return Verdict(1, std::to_string(found) + (found == 1 ? " thing" : " things") +
                          " to report (FOUND above).");
  }

  // The fault once more with the library bound at load time, as the program
  // has it (check-library-bound.exe): the DLLs it brings are loaded before
  // the start-up code runs, which a late load cannot show.
  Finding FaultAsTheProgramMeetsIt() {
    const std::string what = "fault, met as the program meets it (the library bound at load time)";
    const BoundFolder folder(request_.dll);
    if (!folder.ok()) return {true, what + ": not checked, no folder for it under %TEMP%"};
    Run run(folder.path(), L"check-library-bound.exe", L"");
    if (!run.started()) return {true, what + ": not checked, its checking process did not start"};
    bool done = false;
    std::string fault;
    double last = test_support::NowMs();
    while (!done && run.child().Running() && test_support::NowMs() - last <= request_.give_up_ms) {
      for (const auto& line : run.NewLines()) {
        last = test_support::NowMs();
        if (line == "done") done = true;
        if (const auto call = CallFromLine(line); call && call->faulted && fault.empty())
          fault = call->name + " crashed: " + call->fault;
      }
      WaitForSingleObject(run.child().handle(), 20);
    }
    for (const auto& line : run.NewLines()) {
      if (line == "done") done = true;
      if (const auto call = CallFromLine(line); call && call->faulted && fault.empty())
        fault = call->name + " crashed: " + call->fault;
    }
    if (done && !fault.empty()) return {false, what + ": " + fault + ", shown as above"};
    if (run.child().Running()) {
      run.child().Kill();
      return {true, what + ": it had not returned after " +
                        std::to_string(static_cast<int>(request_.give_up_ms / 1000)) + " s"};
    }
    const auto code = run.child().WaitExit(5000);
    char text[16];
    std::snprintf(text, sizeof text, "%08lX", code ? *code : 0ul);
    return {true, what + ": it ended the process (exit code " + text +
                      "): the program would vanish the same way, without releasing the sensor"};
  }

  int Verdict(int code, const std::string& text) {
    out_.Line("");
    out_.Line(text);
    return code;
  }

  const ReportRequest& request_;
  ReportFile out_;
  SystemFacts facts_;
  wchar_t separator_ = L'.';
  Events events_;
  int reads_ = 0;
};

}  // namespace

int ReportOnLibrary(const ReportRequest& request) {
  // The readings are shown as the program computes them.
  vcl::SetX87Control(vcl::kFpuControl);
  return Reporter(request).Report();
}

}  // namespace kit
