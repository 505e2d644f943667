// The one way a row changes a setting of the system (registry values,
// regional settings, system colours): what it was goes to an undo file
// before anything changes; the owner puts it back when the row ends and the
// file goes with it; a file that a crashed or killed run left is put back
// by the next one (`probe.exe restore-settings DIR`).
#pragma once

#include <functional>
#include <string>

namespace test_support {

class UndoFile {
 public:
  explicit UndoFile(std::wstring path) : path_(std::move(path)) {}
  // The setting is back: the file goes (a member's destructor runs after its owner's).
  ~UndoFile();
  UndoFile(const UndoFile&) = delete;
  UndoFile& operator=(const UndoFile&) = delete;

  // Writes what the setting was; nothing may change unless this is true.
  bool Save(const std::string& text);
  bool saved() const { return saved_; }

  // What an earlier run left in `path`, handed to `put_back`, then the file
  // deleted; false if there was no file.
  static bool PutBack(const std::wstring& path,
                      const std::function<void(const std::string&)>& put_back);

 private:
  std::wstring path_;
  bool saved_ = false;
};

}  // namespace test_support
