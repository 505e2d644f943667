// chain leave: hand-written code that links an exception record of its own
// and returns without unlinking it (or a longjmp out of its own handler);
// chain unlink: a library that takes its caller's record off the chain. Both
// leave fs:[0] pointing somewhere else than the caller put it.
#include "chain.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "log.h"
#include "script.h"

namespace fake {
namespace {

struct Record {  // as the system walks it from fs:[0]
  Record* next;
  void* handler;
};

// Never called: nothing faults while the record is linked.
EXCEPTION_DISPOSITION __cdecl OwnHandler(EXCEPTION_RECORD*, void*, CONTEXT*, void*) {
  return ExceptionContinueSearch;
}

Record* Head() {
  Record* head;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetHead(Record* head) {
  asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

// Where the last call's record was: an address only, its frame is gone.
std::uintptr_t leftBefore = 0;

std::uintptr_t TibWord(unsigned offset) {
  std::uintptr_t word;
  asm volatile("movl %%fs:(%1), %0" : "=r"(word) : "r"(offset));
  return word;
}

// Whether the record the last call left is still on the chain: its frame is
// gone, so only its address is compared. The walk stays on the stack.
bool LeftRecordLinked() {
  if (!leftBefore) return false;
  const std::uintptr_t high = TibWord(offsetof(NT_TIB, StackBase));
  const std::uintptr_t low = TibWord(offsetof(NT_TIB, StackLimit));
  const Record* at = Head();
  for (int i = 0; i < 64; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    if (address < low || address + sizeof(Record) > high || address % 4 != 0) return false;
    if (address == leftBefore) return true;
    at = at->next;
  }
  return false;
}

// Out of line, so that the record is in a frame that is gone once it returns.
__attribute__((noinline)) void LeaveOwnRecord() {
  volatile Record record{Head(), reinterpret_cast<void*>(&OwnHandler)};
  leftBefore = reinterpret_cast<std::uintptr_t>(&record);
  SetHead(const_cast<Record*>(&record));
}

}  // namespace

void ActOutChainHabit(const char* call) {
  const ChainHabit habit = TheScript().chain;
  if (habit == ChainHabit::None) return;
  const bool stale = LeftRecordLinked();
  Log(std::string("chain ") + call, std::string("record ") +
                                        (habit == ChainHabit::Leave ? "left" : "unlinked") +
                                        " stale " + (stale ? "1" : "0"));
  if (habit == ChainHabit::Leave) {
    LeaveOwnRecord();
  } else {
    SetHead(Head()->next);  // the caller's record, made by the caller's guard
  }
}

}  // namespace fake
