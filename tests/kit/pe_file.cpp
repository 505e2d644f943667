#include "pe_file.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "files.h"

namespace kit {

PeFile ReadPeFile(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  const std::string bytes = test_support::ReadWholeFile(path);
  PeFile file{PeKind::kNotPe, 0};
  IMAGE_DOS_HEADER dos;
  if (bytes.size() < sizeof dos) return file;
  std::memcpy(&dos, bytes.data(), sizeof dos);
  const auto at = static_cast<std::size_t>(dos.e_lfanew);
  IMAGE_FILE_HEADER header;
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || at + 4 + sizeof header > bytes.size() ||
      std::memcmp(bytes.data() + at, "PE\0\0", 4) != 0)
    return file;
  std::memcpy(&header, bytes.data() + at + 4, sizeof header);
  file.machine = header.Machine;
  if (!(header.Characteristics & IMAGE_FILE_DLL))
    file.kind = PeKind::kProgram;
  else
    file.kind = header.Machine == IMAGE_FILE_MACHINE_I386 ? PeKind::kDll32 : PeKind::kDllOther;
  return file;
}

std::string MachineName(unsigned machine) {
  switch (machine) {
    case 0x8664:
      return "x64";
    case 0xAA64:
      return "ARM64";
    case 0x0200:
      return "Itanium";
    case 0x014C:
      return "x86";
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", machine);
  return text;
}

}  // namespace kit
