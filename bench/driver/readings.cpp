#include "readings.h"

#include <cstdlib>

#include "desktop.h"
#include "tenths.h"

namespace bench {

std::string MixedTempScript(int count, int read_ms) {
  std::string delay = " ";
  delay += std::to_string(read_ms) + "\n";
  constexpr int kFailing = sizeof kFailingStatuses / sizeof kFailingStatuses[0];
  std::string script;
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      // 231..259 without the whole degrees, so the text is always "2d.d".
      const int raw = 231 + (i / 2) % 29;
      script += "temp 1 " + std::to_string(raw % 10 == 0 ? raw + 1 : raw) + delay;
    } else {
      script += "temp " + std::to_string(kFailingStatuses[(i / 2) % kFailing]) + " " +
                std::to_string(kPoisonRaw) + delay;
    }
  }
  return script;
}

std::wstring ExpectedLabel(const std::vector<test_support::Call>& calls) {
  std::wstring text = L"Label1";
  for (const test_support::Call& call : calls) {
    if (call.name != "get_temp" || call.answer.size() != 2 || call.answer[0] != "1") continue;
    text = test_support::TenthsText(std::strtoul(call.answer[1].c_str(), nullptr, 10));
  }
  return text;
}

bool ReadLabelAgainstLog(HWND form, const std::wstring& dir, std::wstring& label,
                         std::wstring& expected) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto before = test_support::ReadFakeLog(dir);
    const auto text = test_support::LabelText(form, 5000);
    const auto after = test_support::ReadFakeLog(dir);
    // A get_temp logged but not yet returned may still change the label.
    if (!text || before.size() != after.size()) continue;
    label = *text;
    expected = ExpectedLabel(after);
    return true;
  }
  return false;
}

ReleaseCheck CheckRelease(const std::vector<test_support::Call>& calls) {
  ReleaseCheck check;
  for (const test_support::Call& call : calls) {
    if (check.unloads > 0) ++check.calls_after_unload;
    if (call.name == "unload_kelvra") ++check.unloads;
  }
  return check;
}

}  // namespace bench
