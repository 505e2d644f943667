#include "pe_file.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "files.h"

namespace kit {
namespace {

// The names in a 32-bit image's import table, read from the file: each
// address the table gives is turned into a place in the file through the
// section that holds it.
std::vector<std::string> ImportsOf(const std::string& bytes, std::size_t headers) {
  std::vector<std::string> names;
  IMAGE_NT_HEADERS32 nt;
  if (headers + sizeof nt > bytes.size()) return names;
  std::memcpy(&nt, bytes.data() + headers, sizeof nt);
  if (nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC ||
      nt.OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
    return names;
  const std::size_t sections =
      headers + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
  const auto at = [&](DWORD rva) -> std::size_t {
    for (unsigned i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
      IMAGE_SECTION_HEADER section;
      const std::size_t place = sections + i * sizeof section;
      if (place + sizeof section > bytes.size()) return 0;
      std::memcpy(&section, bytes.data() + place, sizeof section);
      const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
      if (rva >= section.VirtualAddress && rva < section.VirtualAddress + size)
        return rva - section.VirtualAddress + section.PointerToRawData;
    }
    return 0;
  };
  std::size_t entry =
      at(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);
  for (IMAGE_IMPORT_DESCRIPTOR one; entry != 0 && entry + sizeof one <= bytes.size();
       entry += sizeof one) {
    std::memcpy(&one, bytes.data() + entry, sizeof one);
    if (one.Name == 0) break;
    const std::size_t name = at(one.Name);
    if (name == 0 || name >= bytes.size()) break;
    names.emplace_back(bytes.c_str() + name, strnlen(bytes.c_str() + name, bytes.size() - name));
  }
  return names;
}

}  // namespace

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
  if (header.Machine == IMAGE_FILE_MACHINE_I386) file.imports = ImportsOf(bytes, at);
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
