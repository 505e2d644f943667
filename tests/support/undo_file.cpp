#include "undo_file.h"

#include <windows.h>

#include "files.h"

namespace test_support {

UndoFile::~UndoFile() {
  if (saved_) DeleteFileW(path_.c_str());
}

bool UndoFile::Save(const std::string& text) {
  return saved_ = WriteWholeFile(path_, text);
}

bool UndoFile::PutBack(const std::wstring& path,
                       const std::function<void(const std::string&)>& put_back) {
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  put_back(ReadWholeFile(path));
  return DeleteFileW(path.c_str()) != 0;
}

}  // namespace test_support
