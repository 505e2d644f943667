// Owners for what the Win32 side takes that is not a GDI object (those are
// in gdi.h): each is released exactly once; and the lookup of a function
// that only later Windows have.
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

// GetProcAddress's answer as the function it is; through void (*)() so that
// the compiler lets one function type become another. Null where the module
// or the function is missing.
template <class F>
F Function(HMODULE module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace vcl::win32
