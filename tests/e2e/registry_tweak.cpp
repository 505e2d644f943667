#include "registry_tweak.h"

#include <cstdio>

#include "checks.h"
#include "files.h"
#include "handles.h"
#include "text.h"

namespace probe {
using namespace test_support;
namespace {

using Saved = RegistryTweak::Saved;
using Raw = RegistryTweak::Raw;

RegistryKey OpenKey(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return RegistryKey();
  return RegistryKey(key);
}

std::optional<Raw> ReadRaw(HKEY key, const std::wstring& name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  Raw raw{type, std::vector<BYTE>(size)};
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, raw.data.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  raw.data.resize(size);
  return raw;
}

bool WriteRaw(HKEY key, const std::wstring& name, const Raw& raw) {
  return RegSetValueExW(key, name.c_str(), 0, raw.type, raw.data.data(),
                        static_cast<DWORD>(raw.data.size())) == ERROR_SUCCESS;
}

Raw ToRaw(const std::variant<std::wstring, DWORD>& value) {
  if (const auto* text = std::get_if<std::wstring>(&value)) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text->c_str());
    return {REG_SZ, std::vector<BYTE>(bytes, bytes + (text->size() + 1) * sizeof(wchar_t))};
  }
  const DWORD number = std::get<DWORD>(value);
  const auto* bytes = reinterpret_cast<const BYTE*>(&number);
  return {REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof number)};
}

void PutBack(const std::vector<Saved>& saved) {
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
    RegistryKey key = OpenKey(it->key);
    if (!key) continue;
    if (it->before)
      WriteRaw(key.get(), it->name, *it->before);
    else
      RegDeleteValueW(key.get(), it->name.c_str());
  }
}

// One line a value: key, name, then "-" (it did not exist) or its type and
// bytes in hex; tab-separated, UTF-8.
std::string RegistryUndoText(const std::vector<Saved>& saved) {
  std::string text;
  for (const auto& value : saved) {
    text += Utf8(value.key) + "\t" + Utf8(value.name) + "\t";
    if (!value.before) {
      text += "-\n";
      continue;
    }
    text += std::to_string(value.before->type) + "\t";
    for (BYTE byte : value.before->data) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", byte);
      text += hex;
    }
    text += "\n";
  }
  return text;
}

std::vector<Saved> ParseRegistryUndo(const std::string& text) {
  std::vector<Saved> saved;
  for (const std::string& line : Lines(text)) {
    const std::vector<std::string> fields = Fields(line, '\t');
    if (fields.size() < 3) continue;
    Saved value{Wide(fields[0]), Wide(fields[1]), std::nullopt};
    if (fields[2] != "-") {
      const std::string hex = fields.size() > 3 ? fields[3] : std::string();
      Raw raw{static_cast<DWORD>(ParseNumber(fields[2], 10)), {}};
      for (size_t i = 0; i + 1 < hex.size(); i += 2)
        raw.data.push_back(static_cast<BYTE>(ParseNumber(hex.substr(i, 2), 16)));
      value.before = raw;
    }
    saved.push_back(value);
  }
  return saved;
}

}  // namespace

RegistryTweak::RegistryTweak(const std::vector<RegistryValue>& values, std::wstring undo_file)
    : undo_(std::move(undo_file)) {
  std::vector<RegistryKey> keys;
  for (const auto& value : values) {
    keys.push_back(OpenKey(value.key));
    if (!keys.back()) {
      ok_ = false;
      continue;
    }
    saved_.push_back({value.key, value.name, ReadRaw(keys.back().get(), value.name)});
  }
  // Nothing changes unless the way back is on disk.
  if (!saved_.empty() && !undo_.Save(RegistryUndoText(saved_))) {
    saved_.clear();
    ok_ = false;
    return;
  }
  size_t next = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!keys[i]) continue;
    ok_ = WriteRaw(keys[i].get(), saved_[next++].name, ToRaw(values[i].value)) && ok_;
  }
}

RegistryTweak::~RegistryTweak() {
  PutBack(saved_);
}

bool RegistryTweak::Undo(const std::wstring& undo_file) {
  return UndoFile::PutBack(undo_file,
                           [](const std::string& text) { PutBack(ParseRegistryUndo(text)); });
}

}  // namespace probe
