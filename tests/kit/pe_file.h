// What a DLL's headers say before anything loads it: whether it is a Windows
// library at all, and for which processor.
#pragma once

#include <string>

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
};

PeFile ReadPeFile(const std::wstring& path);

// "x64", "ARM64", or the machine number in hex.
std::string MachineName(unsigned machine);

}  // namespace kit
