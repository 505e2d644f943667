#include "library_run.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "app/sensor_port.h"
#include "call_result.h"
#include "clock.h"
#include "guard/fault.h"
#include "sensor/kelvralib_abi.h"
#include "text.h"
#include "vcl/mxcsr.h"
#include "vcl/x87.h"

namespace kit {
namespace {

using test_support::NowMs;

constexpr int kReads = 10;
constexpr DWORD kPeriodMs = 1000;
constexpr UINT kMarker = WM_APP + 0x4B;           // posted before each call
constexpr unsigned char kFill[2] = {0xA5, 0x5A};  // the reading's bytes before a read
constexpr std::size_t kReadingBytes = 16;         // twice what the program gives

using LoadFn = decltype(&kelvralib_dll::load_kelvra);
using ReadFn = decltype(&kelvralib_dll::get_temp);
using UnloadFn = decltype(&kelvralib_dll::unload_kelvra);

// The state the program starts in (TApplication::Initialize).
void SetProgramFloatingPoint(bool sse) {
  vcl::SetX87Control(vcl::kFpuControl);
  if (sse) vcl::SetMxcsr(vcl::kMxcsr);
}

void Emit(const std::string& line) {
  test_support::PrintLine(line);
}

// Messages taken from this thread's queue, counted while a call runs.
bool inCall = false;
unsigned taken = 0;

LRESULT CALLBACK CountMessages(int code, WPARAM remove, LPARAM message) {
  if (code == HC_ACTION && inCall && remove == PM_REMOVE) ++taken;
  return CallNextHookEx(nullptr, code, remove, message);
}

// One guarded call: its time, its answer or fault, what the guard found,
// and whether the library ran a message loop. A message is posted before
// it, so that a loop inside has something to take.
CallResult Call(const char* name, const std::function<unsigned(guard::GuardRecord*)>& call) {
  CallResult result;
  result.name = name;
  Emit(std::string("begin ") + name);
  PostThreadMessageW(GetCurrentThreadId(), kMarker, 0, 0);
  taken = 0;
  inCall = true;
  const double start = NowMs();
  try {
    result.status = call(&result.record);
  } catch (const vcl::Exception& fault) {
    result.faulted = true;
    result.fault = test_support::Utf8(fault.Message());
  }
  result.ms = NowMs() - start;
  inCall = false;
  result.messages = taken;
  MSG left;
  while (PeekMessageW(&left, nullptr, kMarker, kMarker, PM_REMOVE)) {
  }
  return result;
}

CallResult Read(ReadFn get_temp, int index) {
  unsigned char reading[kReadingBytes];
  const unsigned char fill = kFill[index % 2];
  std::memset(reading, fill, sizeof reading);
  CallResult result = Call("get_temp", [&](guard::GuardRecord* record) {
    return guard::CallGuarded(record, get_temp, 0, reinterpret_cast<std::uint16_t*>(reading));
  });
  for (std::size_t i = 0; i < sizeof reading; ++i)
    if (reading[i] != fill) result.bytes = static_cast<unsigned>(i + 1);
  // The program reads its 8 zeroed bytes' first two.
  result.raw = static_cast<std::uint16_t>((result.bytes > 0 ? reading[0] : 0) |
                                          (result.bytes > 1 ? reading[1] << 8 : 0));
  return result;
}

template <class F>
F Export(HMODULE library, const char* name, bool& missing) {
  const FARPROC found = GetProcAddress(library, name);
  if (!found) {
    Emit(std::string("missing ") + name);
    missing = true;
  }
  return reinterpret_cast<F>(reinterpret_cast<void*>(found));
}

// The checking thread as the program's: crashes ours to report, not a
// dialog's, a message queue, and the messages counted. Unhooks at the end.
class CheckingThread {
 public:
  CheckingThread() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    MSG none;
    PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, CountMessages, nullptr, GetCurrentThreadId());
  }
  ~CheckingThread() {
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  CheckingThread(const CheckingThread&) = delete;
  CheckingThread& operator=(const CheckingThread&) = delete;

  const bool sse = IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) != 0;

 private:
  HHOOK hook_ = nullptr;
};

// The program's calls in its order, once the library is loaded.
int RunCalls(HMODULE library, bool sse) {
  // The program sets its own once the library's start-up has run.
  SetProgramFloatingPoint(sse);

  bool missing = false;
  const auto load = Export<LoadFn>(library, "load_kelvra", missing);
  const auto read = Export<ReadFn>(library, "get_temp", missing);
  const auto unload = Export<UnloadFn>(library, "unload_kelvra", missing);
  if (missing) return 2;

  const CallResult open = Call("load_kelvra", [&](guard::GuardRecord* record) {
    return guard::CallGuarded(record, load, kSensorPort);
  });
  Emit(ToLine(open));
  // As the program's poll: a read a period after the last one ended, until
  // one faults.
  if (!open.faulted && open.status == 1) {
    for (int i = 0; i < kReads; ++i) {
      Sleep(kPeriodMs);
      const CallResult reading = Read(read, i);
      Emit(ToLine(reading));
      if (reading.faulted) break;
    }
  }
  // The program releases at its close whatever the open did.
  Emit(ToLine(Call("unload_kelvra", [&](guard::GuardRecord* record) {
    return guard::CallGuarded(record, unload);
  })));
  Emit("done");
  return 0;
}

}  // namespace

int RunBoundLibrary() {
  const CheckingThread thread;
  const HMODULE library = GetModuleHandleW(L"kelvralib.dll");
  if (!library) {
    Emit("load_failed " + std::to_string(ERROR_MOD_NOT_FOUND));
    return 2;
  }
  Emit("bound");
  return RunCalls(library, thread.sse);
}

int RunLibrary(const std::wstring& dll) {
  const CheckingThread thread;
  const bool sse = thread.sse;
  SetProgramFloatingPoint(sse);
  Emit("begin load");
  const double start = NowMs();
  const std::uint16_t before = vcl::X87Control();
  const std::uint32_t mxcsrBefore = sse ? vcl::Mxcsr() : 0;
  // Its own folder first, as for the program beside it: the DLLs it needs are there.
  const HMODULE library = LoadLibraryExW(dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const std::uint16_t after = vcl::X87Control();
  const std::uint32_t mxcsrAfter = sse ? vcl::Mxcsr() : 0;
  if (!library) {
    Emit("load_failed " + std::to_string(GetLastError()));
    return 2;
  }
  char loaded[96];
  std::snprintf(loaded, sizeof loaded, "loaded %.3f %x %x %d %x %x", NowMs() - start, before, after,
                sse ? 1 : 0, mxcsrBefore, mxcsrAfter);
  Emit(loaded);
  return RunCalls(library, sse);
}

}  // namespace kit
