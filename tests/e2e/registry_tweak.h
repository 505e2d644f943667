// Registry values a row needs while the program starts, put back as they
// were when the row ends, however it ends, through an undo file (undo_file.h).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "undo_file.h"

namespace probe {

// A string or DWORD value under HKEY_CURRENT_USER.
struct RegistryValue {
  std::wstring key;
  std::wstring name;
  std::variant<std::wstring, DWORD> value;
};

class RegistryTweak {
 public:
  // Sets the values; undo_file holds what they were until the destructor
  // has put it back.
  RegistryTweak(const std::vector<RegistryValue>& values, std::wstring undo_file);
  RegistryTweak(const RegistryTweak&) = delete;
  RegistryTweak& operator=(const RegistryTweak&) = delete;
  ~RegistryTweak();

  bool ok() const { return ok_; }

  // Puts back what an undo file says and deletes it; false if there was none.
  static bool Undo(const std::wstring& undo_file);

  // A value as stored: its type and bytes.
  struct Raw {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
  };
  struct Saved {
    std::wstring key;
    std::wstring name;
    std::optional<Raw> before;  // nothing: the value did not exist
  };

 private:
  std::vector<Saved> saved_;
  test_support::UndoFile undo_;
  bool ok_ = true;
};

}  // namespace probe
