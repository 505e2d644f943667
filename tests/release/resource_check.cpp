// Reads the release's resources back from the built files, as Windows'
// Explorer would: manifest, icon, and the version block of each file.
//
//   resource_check.exe EXE DLL VERSION
#include <windows.h>

#include <cstdio>
#include <string>

#include "checks.h"
#include "text.h"

namespace {

watch::Checks checks;

std::string ManifestOf(const wchar_t* file) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return {};
  std::string text;
  if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    if (HGLOBAL data = LoadResource(module, found)) {
      text.assign(static_cast<const char*>(LockResource(data)), SizeofResource(module, found));
    }
  }
  FreeLibrary(module);
  return text;
}

bool HasIcon(const wchar_t* file) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return false;
  const bool found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON) != nullptr;
  FreeLibrary(module);
  return found;
}

std::wstring VersionString(const wchar_t* file, const wchar_t* name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) return {};
  std::string block(size, '\0');
  if (!GetFileVersionInfoW(file, 0, size, block.data())) return {};
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  wchar_t* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
      !value) {
    return {};
  }
  return std::wstring(value, length ? length - 1 : 0);
}

void CheckVersion(const wchar_t* file, const std::wstring& version, const char* label) {
  const std::wstring fileVersion = VersionString(file, L"FileVersion");
  checks.Expect(fileVersion == version,
                std::string(label) + " FileVersion is " + watch::Utf8(version),
                watch::Utf8(fileVersion));
  checks.Expect(VersionString(file, L"ProductName") == L"Thermometer",
                std::string(label) + " ProductName is Thermometer");
  checks.Expect(!VersionString(file, L"FileDescription").empty(),
                std::string(label) + " has a FileDescription");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::printf("usage: resource_check.exe EXE DLL VERSION\n");
    return 2;
  }
  const std::string manifest = ManifestOf(argv[1]);
  checks.Expect(manifest.find("<dpiAware") != std::string::npos &&
                    manifest.find(">true</dpiAware>") != std::string::npos,
                "the manifest declares the program DPI-aware");
  checks.Expect(manifest.find("level=\"asInvoker\"") != std::string::npos,
                "the manifest asks to run as invoker");
  checks.Expect(manifest.find("supportedOS") != std::string::npos,
                "the manifest names the supported Windows versions");
  checks.Expect(HasIcon(argv[1]), "the exe carries its icon");
  CheckVersion(argv[1], argv[3], "thermometer.exe");
  CheckVersion(argv[2], argv[3], "kelvralib.dll");
  return checks.ExitCode();
}
