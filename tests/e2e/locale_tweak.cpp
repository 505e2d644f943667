#include "locale_tweak.h"

#include "files.h"
#include "text.h"

namespace probe {
using namespace test_support;
namespace {

bool Set(const std::vector<LocaleValue>& values) {
  bool ok = true;
  for (const auto& value : values)
    ok = SetLocaleInfoW(LOCALE_USER_DEFAULT, value.type, value.value.c_str()) && ok;
  BroadcastLocaleChange();
  return ok;
}

// One line a value: its LCTYPE, a tab, the value in UTF-8.
std::string LocaleUndoText(const std::vector<LocaleValue>& saved) {
  std::string text;
  for (const auto& value : saved)
    text += std::to_string(value.type) + "\t" + Utf8(value.value) + "\n";
  return text;
}

std::vector<LocaleValue> ParseLocaleUndo(const std::string& text) {
  std::vector<LocaleValue> saved;
  for (const auto& line : Lines(text)) {
    const auto fields = Fields(line, '\t');
    if (fields.size() != 2) continue;
    saved.push_back({static_cast<LCTYPE>(ParseNumber(fields[0], 10)), Wide(fields[1])});
  }
  return saved;
}

}  // namespace

// Every window re-reads what it shows; bounded, so that a hung one cannot stop us.
void BroadcastLocaleChange() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                      SMTO_ABORTIFHUNG, 2000, &result);
}

LocaleTweak::LocaleTweak(const std::vector<LocaleValue>& values, std::wstring undo_file)
    : undo_(std::move(undo_file)) {
  if (values.empty()) return;
  for (const auto& value : values) {
    wchar_t now[80] = {};
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, value.type, now, 80)) {
      ok_ = false;
      return;
    }
    saved_.push_back({value.type, now});
  }
  // Nothing changes unless the way back is on disk.
  if (!undo_.Save(LocaleUndoText(saved_))) {
    saved_.clear();
    ok_ = false;
    return;
  }
  ok_ = Set(values);
}

LocaleTweak::~LocaleTweak() {
  if (!saved_.empty()) Set(saved_);
}

bool LocaleTweak::Undo(const std::wstring& undo_file) {
  return UndoFile::PutBack(undo_file, [](const std::string& text) { Set(ParseLocaleUndo(text)); });
}

}  // namespace probe
