// Reads the release's resources back from the built files, as Windows'
// Explorer would: manifest (its density awareness read element by element),
// icon, and the version block of each file.
//
//   resource_check.exe EXE DLL VERSION
#include <windows.h>

#include <cstdio>
#include <string>

#include "checks.h"
#include "text.h"

namespace {

test_support::Checks checks;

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

// One element of the manifest: its start tag's attributes and its text.
struct Element {
  bool found = false;
  std::string attributes;
  std::string text;
};

// The element named exactly `name` (not one whose name starts with it).
Element FindElement(const std::string& xml, const std::string& name) {
  for (std::size_t at = xml.find("<" + name); at != std::string::npos;
       at = xml.find("<" + name, at + 1)) {
    const std::size_t after = at + 1 + name.size();
    if (after >= xml.size() || (xml[after] != ' ' && xml[after] != '>')) continue;
    const std::size_t close = xml.find('>', after);
    const std::size_t end = xml.find("</" + name + ">", close);
    if (close == std::string::npos || end == std::string::npos) return {};
    return {true, xml.substr(after, close - after), xml.substr(close + 1, end - close - 1)};
  }
  return {};
}

// Windows 10 1607 on reads the 2016 element and then ignores the older one;
// 8.1 reads "true/pm" as per-monitor; Vista to 8 read the "true" in it.
void CheckDensityAwareness(const std::string& manifest) {
  const Element aware = FindElement(manifest, "dpiAware");
  checks.Expect(
      aware.found && aware.text == "true/pm" &&
          aware.attributes.find("\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\"") !=
              std::string::npos,
      "the manifest's dpiAware (2005 namespace) is true/pm [seen: " + aware.text + "]");
  const Element awareness = FindElement(manifest, "dpiAwareness");
  checks.Expect(
      awareness.found && awareness.text == "PerMonitorV2, PerMonitor" &&
          awareness.attributes.find("\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"") !=
              std::string::npos,
      "the manifest's dpiAwareness (2016 namespace) is \"PerMonitorV2, PerMonitor\" [seen: " +
          awareness.text + "]");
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
                std::string(label) + " FileVersion is " + test_support::Utf8(version),
                test_support::Utf8(fileVersion));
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
  CheckDensityAwareness(manifest);
  checks.Expect(manifest.find("level=\"asInvoker\"") != std::string::npos,
                "the manifest asks to run as invoker");
  checks.Expect(manifest.find("supportedOS") != std::string::npos,
                "the manifest names the supported Windows versions");
  checks.Expect(HasIcon(argv[1]), "the exe carries its icon");
  CheckVersion(argv[1], argv[3], "thermometer.exe");
  CheckVersion(argv[2], argv[3], "kelvralib.dll");
  return checks.ExitCode();
}
