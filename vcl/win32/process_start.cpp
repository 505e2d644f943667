// The process's own footing, whatever the sensor library brings.
//
// GCC's start-up code (crtbegin.o's __gcc_register_frame, which the clang
// build links too) gives the exe's DWARF unwind tables to
// libgcc_s_dw2-1.dll's unwinder when that DLL is already loaded, and to the
// exe's own static unwinder only when it is not. A library bound at load
// time that imports libgcc as a DLL (what MinGW's g++ makes by default) has
// loaded it before that code runs; every throw in the program runs the
// static unwinder, which then knows no frame and ends the program. So the
// program asks its own unwinder whether it knows the program, and when it
// does not, hands it the exe's tables itself.
//
// And the current folder leaves the DLL search order, for what the sensor
// library loads by name later: a DLL someone left in the folder the program
// was started from is never taken for one of its helpers.
#include "vcl/win32/process_start.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "vcl/win32/handles.h"

extern "C" {
// libgcc's own (unwind-dw2-fde.h), which no installed header declares.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
struct dwarf_eh_bases {
  void* tbase;
  void* dbase;
  void* func;
};
const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);
void __register_frame_info(const void* begin, void* object);
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
}

namespace vcl::win32 {
namespace {

// libgcc's record of a registered table, which it fills in: larger than
// any version's (six words in GCC 12).
alignas(8) void* own_tables_record[16];

// The exe's .eh_frame section: the start-up code's tables begin there and
// crtend.o's end marker closes it, as the linker lays them out.
const void* OwnUnwindTables() {
  const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  // An image's section names are cut to eight characters; compared as one
  // number, which needs no call.
  std::uint64_t wanted = 0, name = 0;
  std::memcpy(&wanted, ".eh_fram", sizeof wanted);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    std::memcpy(&name, section->Name, sizeof name);
    if (name == wanted) return base + section->VirtualAddress;
  }
  return nullptr;
}

void RegisterOwnUnwindTables() {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): the unwinder fills it in
  dwarf_eh_bases bases;
  if (_Unwind_Find_FDE(reinterpret_cast<void*>(&RegisterOwnUnwindTables), &bases) != nullptr)
    return;
  if (const void* tables = OwnUnwindTables()) __register_frame_info(tables, own_tables_record);
}

// SetDllDirectoryW(L"") takes the current folder out and changes nothing
// else: the exe's folder, where the library and its helpers are, stays
// first, and a library loaded by its full path with
// LOAD_WITH_ALTERED_SEARCH_PATH still finds its own folder's DLLs first.
// Not SetDefaultDllDirectories, which would also take PATH out, where some
// libraries' runtimes are installed. XP SP1 and later have it.
void LeaveCurrentFolderOutOfDllSearch() {
  using SetDirectory = BOOL(WINAPI*)(LPCWSTR);
  const auto set = Function<SetDirectory>(GetModuleHandleW(L"kernel32.dll"), "SetDllDirectoryW");
  if (set) set(L"");
}

}  // namespace

void PrepareProcess() {
  RegisterOwnUnwindTables();
  LeaveCurrentFolderOutOfDllSearch();
}

}  // namespace vcl::win32
