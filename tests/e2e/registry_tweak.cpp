#include "registry_tweak.h"

#include <windows.h>

#include "win32_raii.h"

namespace probe {
namespace {

RegistryKey OpenKey(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return RegistryKey();
  return RegistryKey(key);
}

std::optional<std::wstring> ReadString(HKEY key, const std::wstring& name) {
  wchar_t data[256] = {};
  DWORD size = sizeof data - sizeof(wchar_t), type = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return std::nullopt;
  return std::wstring(data);
}

bool WriteString(HKEY key, const std::wstring& name, const std::wstring& value) {
  return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

RegistryTweak::RegistryTweak(const std::vector<RegistryValue>& values) {
  for (const auto& value : values) {
    RegistryKey key = OpenKey(value.key);
    if (!key) {
      ok_ = false;
      continue;
    }
    saved_.push_back({value, ReadString(key.get(), value.name)});
    ok_ = WriteString(key.get(), value.name, value.value) && ok_;
  }
}

RegistryTweak::~RegistryTweak() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    RegistryKey key = OpenKey(it->value.key);
    if (!key) continue;
    if (it->before)
      WriteString(key.get(), it->value.name, *it->before);
    else
      RegDeleteValueW(key.get(), it->value.name.c_str());
  }
}

}  // namespace probe
