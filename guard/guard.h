// Calls a function of a foreign library so that nothing it does to the
// thread leaks into ours:
// - whether it removes its own arguments (__stdcall) or leaves them to us
//   (__cdecl), the stack is as before the call;
// - EBX, ESI, EDI, EBP and the direction flag are as before the call, even
//   if the library changed them;
// - the x87 control word is the program's again, with nothing pending, and
//   the x87 register stack is empty (no MMX state, no values left on it);
// - so is the SSE control register (MXCSR), where the system runs SSE code;
// - a hardware fault inside it (an access violation, say) comes back as the
//   thrown exception it is named by (see guard/fault.h) instead of
//   killing the process.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace guard {

// The registers a callee must keep, as the guard notes them around a call.
struct GuardRegisters {
  std::uint32_t ebx, esi, edi, ebp, esp;
};

// What the guard found as a call returned, before it put the thread right:
// for a caller that wants to tell what a library does (the library report).
// The program passes none, and links none of the code that reads it.
struct GuardRecord {
  static constexpr unsigned kEbx = 1, kEsi = 2, kEdi = 4, kEbp = 8;  // changedRegisters
  bool returned = false;  // false: the call faulted, and nothing below was read
  std::uint16_t x87ControlBefore = 0;
  std::uint16_t x87ControlAfter = 0;
  std::uint16_t x87Status = 0;  // as it returned: exception flags, pending, top
  bool sse = false;             // the system runs SSE code, and the two below were read
  std::uint32_t mxcsrBefore = 0;
  std::uint32_t mxcsrAfter = 0;
  unsigned x87InUse = 0;            // x87 registers left in use, 0..8
  bool mmx = false;                 // one of them holds MMX data (no EMMS)
  unsigned changedRegisters = 0;    // the callee-saved ones it changed
  bool directionFlag = false;       // returned with DF set
  std::uint32_t argumentBytes = 0;  // what the call pushed
  std::uint32_t bytesLeft = 0;      // what was still on the stack as it returned

  // Called by the guard as the call returns, the x87 unit and MXCSR as the
  // library left them (mxcsr: the program's, null without SSE); through a
  // pointer, so that only a caller with a record links it.
  void (*read)(GuardRecord& record, const GuardRegisters& before, const GuardRegisters& after,
               std::uint32_t flags, std::uint16_t x87Control, const std::uint32_t* mxcsr,
               unsigned count) = ReadReturn;
  static void ReadReturn(GuardRecord& record, const GuardRegisters& before,
                         const GuardRegisters& after, std::uint32_t flags, std::uint16_t x87Control,
                         const std::uint32_t* mxcsr, unsigned count);
};

// One call, in machine words, as the guard makes it.
struct PackedCall {
  const void* function;
  std::uintptr_t words[4];  // the arguments, first one first
  unsigned count;
  // The same call made by the compiler, for a guard that need not make it itself.
  std::uintptr_t (*typed)(const PackedCall&);
  std::uintptr_t result;  // what the function left in its result register
  GuardRecord* record;    // filled in when not null
};

void RunGuarded(PackedCall& call);

namespace detail {

template <class T>
std::uintptr_t ToWord(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<std::uintptr_t>(value);
  } else {
    return static_cast<std::uintptr_t>(value);
  }
}

template <class T>
T FromWord(std::uintptr_t word) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(word);
  } else {
    return static_cast<T>(word);
  }
}

template <class F, class... Args, std::size_t... I>
std::uintptr_t CallTyped(const PackedCall& call, std::index_sequence<I...>) {
  auto* function = reinterpret_cast<F*>(const_cast<void*>(call.function));
  return static_cast<std::uintptr_t>(function(FromWord<Args>(call.words[I])...));
}

}  // namespace detail

// function(args...) under the guard. Arguments are integers or pointers of
// at most a word, the result an integer. With a record, also what the guard
// found as the call returned.
template <class F, class... Args>
auto CallGuarded(GuardRecord* record, F* function, Args... args) {
  using Result = decltype(function(args...));
  static_assert(std::is_integral_v<Result>, "the guard passes back an integer result");
  static_assert(sizeof...(Args) <= 4 && ((sizeof(Args) <= sizeof(std::uintptr_t) &&
                                          (std::is_integral_v<Args> || std::is_pointer_v<Args>)) &&
                                         ...),
                "the guard passes up to four integer or pointer arguments");
  PackedCall call{reinterpret_cast<const void*>(function),
                  {detail::ToWord(args)...},
                  sizeof...(Args),
                  [](const PackedCall& c) {
                    return detail::CallTyped<F, Args...>(c, std::index_sequence_for<Args...>{});
                  },
                  0,
                  record};
  RunGuarded(call);
  return static_cast<Result>(call.result);
}

template <class F, class... Args>
auto CallGuarded(F* function, Args... args) {
  return CallGuarded(static_cast<GuardRecord*>(nullptr), function, args...);
}

}  // namespace guard
