// Reads the release's resources back from the built files, as Windows'
// Explorer would: manifest (its density awareness and its Common Controls
// read element by element), icon (its sizes), and the version block of each file.
//
//   resource_check.exe EXE DLL VERSION
#include <windows.h>

#include <cstdio>
#include <cstring>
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

// The element named exactly `name` (not one whose name starts with it), the
// first in `xml`.
Element FindElement(const std::string& xml, const std::string& name) {
  for (std::size_t at = xml.find("<" + name); at != std::string::npos;
       at = xml.find("<" + name, at + 1)) {
    const std::size_t after = at + 1 + name.size();
    if (after >= xml.size() || (xml[after] != ' ' && xml[after] != '>')) continue;
    const std::size_t close = xml.find('>', after);
    if (close != std::string::npos && xml[close - 1] == '/')  // <name .../>: no text
      return {true, xml.substr(after, close - 1 - after), {}};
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

// Common Controls 6, as XP SP3 to 11 have it in the side-by-side store: any
// other name, version or key, and XP refuses to start the program.
void CheckCommonControls(const std::string& manifest) {
  const Element identity =
      FindElement(FindElement(manifest, "dependentAssembly").text, "assemblyIdentity");
  const std::string& a = identity.attributes;
  checks.Expect(a.find("name=\"Microsoft.Windows.Common-Controls\"") != std::string::npos &&
                    a.find("version=\"6.0.0.0\"") != std::string::npos &&
                    a.find("publicKeyToken=\"6595b64144ccf1df\"") != std::string::npos &&
                    (a.find("processorArchitecture=\"x86\"") != std::string::npos ||
                     a.find("processorArchitecture=\"*\"") != std::string::npos) &&
                    a.find("language=\"*\"") != std::string::npos,
                "the manifest depends on Common Controls 6.0.0.0 (x86, key 6595b64144ccf1df)", a);
}

// A resource's bytes; empty when it is not there.
std::string ResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
  HRSRC found = FindResourceW(module, name, type);
  HGLOBAL data = found ? LoadResource(module, found) : nullptr;
  if (!data) return {};
  return std::string(static_cast<const char*>(LockResource(data)), SizeofResource(module, found));
}

// The icon group 1: an image for each size the system asks for at 100 % to
// 200 % and Explorer's largest view, each in the form its Windows reads (XP
// reads no PNG, and asks only for the small sizes).
void CheckIconSizes(const wchar_t* file) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  const std::string group = module ? ResourceBytes(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON) : "";
  checks.Expect(group.size() >= 6, "the exe carries its icon");
  std::string sizes, wrong;
  for (std::size_t at = 6; at + 14 <= group.size(); at += 14) {
    const auto* entry = reinterpret_cast<const unsigned char*>(group.data() + at);
    const int side = entry[0] ? entry[0] : 256;
    const int id = entry[12] | entry[13] << 8;
    const std::string image = ResourceBytes(module, MAKEINTRESOURCEW(id), RT_ICON);
    const bool png = image.compare(0, 4, "\x89PNG") == 0;
    BITMAPINFOHEADER header{};
    if (!png && image.size() >= sizeof header) std::memcpy(&header, image.data(), sizeof header);
    const bool fits = png ? side == 256 : header.biWidth == side && header.biHeight == 2 * side;
    if (!sizes.empty()) sizes += ", ";
    sizes += std::to_string(side);
    sizes += png ? " PNG" : " BMP";
    if (!fits) wrong += std::to_string(side) + " ";
  }
  if (module) FreeLibrary(module);
  checks.Expect(sizes == "16 BMP, 20 BMP, 24 BMP, 32 BMP, 40 BMP, 48 BMP, 64 BMP, 256 PNG",
                "the exe's icon has 16, 20, 24, 32, 40, 48 and 64 px images in BMP and 256 in PNG",
                sizes);
  checks.Expect(wrong.empty(), "each icon image is as large as its entry says", wrong);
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
  CheckCommonControls(manifest);
  CheckIconSizes(argv[1]);
  CheckVersion(argv[1], argv[3], "thermometer.exe");
  CheckVersion(argv[2], argv[3], "kelvralib.dll");
  return checks.ExitCode();
}
