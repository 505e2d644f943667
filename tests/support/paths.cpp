#include "paths.h"

#include <windows.h>

namespace test_support {
namespace {

constexpr wchar_t kSeparators[] = L"\\/";

std::wstring PathOf(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

}  // namespace

std::wstring ExePath() {
  return PathOf(nullptr);
}

std::wstring ModulePathOf(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      static_cast<LPCWSTR>(address), &module);
  return PathOf(module);
}

std::wstring FileNameOf(const std::wstring& path) {
  return path.substr(path.find_last_of(kSeparators) + 1);
}

std::wstring FolderOf(const std::wstring& path) {
  return path.substr(0, path.find_last_of(kSeparators));
}

std::wstring Beside(const std::wstring& path, const std::wstring& name) {
  return path.substr(0, path.find_last_of(kSeparators) + 1) + name;
}

}  // namespace test_support
