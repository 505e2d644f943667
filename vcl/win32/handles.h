// Owners for what the Win32 side takes that is not a GDI object (those are
// in gdi.h): each is released exactly once; and the lookup of a function
// that only later Windows have.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// A DLL of the system folder, the only place it is loaded from (handles.cpp);
// null when it is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);

// A module loaded for as long as the owner lives.
class Library {
 public:
  explicit Library(HMODULE module) : module_(module) {}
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
