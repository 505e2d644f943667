// Registry values a scenario needs while the program starts, put back as they
// were when the scenario ends, however it ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace probe {

// A string value under HKEY_CURRENT_USER.
struct RegistryValue {
  std::wstring key;
  std::wstring name;
  std::wstring value;
};

class RegistryTweak {
 public:
  explicit RegistryTweak(const std::vector<RegistryValue>& values);
  RegistryTweak(const RegistryTweak&) = delete;
  RegistryTweak& operator=(const RegistryTweak&) = delete;
  ~RegistryTweak();

  bool ok() const { return ok_; }

 private:
  struct Saved {
    RegistryValue value;
    std::optional<std::wstring> before;  // nothing: the value did not exist
  };
  std::vector<Saved> saved_;
  bool ok_ = true;
};

}  // namespace probe
