// Owners for what the Win32 side takes that is not a GDI object (those are
// in gdi.h): each is released exactly once.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// A module loaded for as long as the owner lives.
class Library {
 public:
  explicit Library(const wchar_t* path) : module_(LoadLibraryW(path)) {}
  ~Library() {
    if (module_) FreeLibrary(module_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

}  // namespace vcl::win32
