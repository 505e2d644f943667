// What a DLL's headers say before anything loads it: whether it is a Windows
// library at all, and for which processor.
#pragma once

#include <string>
#include <vector>

namespace kit {

enum class PeKind {
  kMissing,   // no such file
  kNotPe,     // not a Windows program or library
  kProgram,   // an .exe, not a DLL
  kDll32,     // a 32-bit x86 DLL, as the program needs
  kDllOther,  // a DLL for another processor (x64, ARM64, ...)
};

struct PeFile {
  PeKind kind = PeKind::kMissing;
  unsigned machine = 0;  // IMAGE_FILE_MACHINE_*
  // The DLLs it imports at load time, as its import table names them (a
  // 32-bit file's; empty for any other).
  std::vector<std::string> imports;
};

PeFile ReadPeFile(const std::wstring& path);

// "x64", "ARM64", or the machine number in hex.
std::string MachineName(unsigned machine);

}  // namespace kit
