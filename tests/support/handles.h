// Owners for the Win32 handles the test programs use, so that an early return
// or a failed check never leaks a handle, a DC or a bitmap into the next run.
#pragma once

#include <windows.h>

#include <utility>

#include "vcl/win32/gdi.h"
#include "vcl/win32/handles.h"

namespace test_support {

// The product's: one owner of a font that can be remade, and one selection.
using vcl::win32::GdiFont;
using vcl::win32::Selected;

// A function of a system DLL the program has loaded (kernel32, ntdll, ...),
// looked up by the product's lookup, so that a test program runs where it is
// missing too: null there.
template <class F>
F SystemFunction(const wchar_t* module, const char* name) {
  return vcl::win32::Function<F>(GetModuleHandleW(module), name);
}

// A function of a later Windows in user32.dll, as above.
template <class F>
F User32Function(const char* name) {
  return SystemFunction<F>(L"user32.dll", name);
}

// Owns one handle and releases it with Close(handle) once. Null means none.
template <typename Handle, auto Close>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  Owned& operator=(Owned&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Owned() {
    if (handle_) Close(handle_);
  }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

 private:
  Handle handle_{};
};

// CreateFile and FindFirstFile fail with INVALID_HANDLE_VALUE, the owners with null.
inline HANDLE NullIfInvalid(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

inline void CloseKernelHandle(HANDLE handle) {
  CloseHandle(handle);
}
inline void DeleteGdiObject(HGDIOBJ object) {
  DeleteObject(object);
}
inline void DeleteMemoryDc(HDC dc) {
  DeleteDC(dc);
}
inline void CloseFind(HANDLE search) {
  FindClose(search);
}
inline void CloseRegistryKey(HKEY key) {
  RegCloseKey(key);
}
inline void DestroyOwnWindow(HWND window) {
  DestroyWindow(window);
}
inline void DestroyOwnIcon(HICON icon) {
  DestroyIcon(icon);
}
inline void ReleaseModule(HMODULE module) {
  FreeLibrary(module);
}

using KernelHandle = Owned<HANDLE, CloseKernelHandle>;
using GdiBitmap = Owned<HBITMAP, DeleteGdiObject>;
using GdiBrush = Owned<HBRUSH, DeleteGdiObject>;
using MemoryDc = Owned<HDC, DeleteMemoryDc>;
using RegistryKey = Owned<HKEY, CloseRegistryKey>;
using FindHandle = Owned<HANDLE, CloseFind>;
using OwnWindow = Owned<HWND, DestroyOwnWindow>;  // a window of this thread's
using OwnIcon = Owned<HICON, DestroyOwnIcon>;     // one loaded or made, not a shared one
using LoadedModule = Owned<HMODULE, ReleaseModule>;

// The screen's DC, from GetDC(NULL), given back with ReleaseDC.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  ~ScreenDc() {
    if (dc_) ReleaseDC(nullptr, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace test_support
