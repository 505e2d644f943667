#include "vcl/win32/handles.h"

namespace vcl::win32 {

HMODULE LoadSystemLibrary(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
  UINT at = folder;
  if (folder == 0 || folder >= MAX_PATH) return nullptr;
  path[at++] = L'\\';
  for (; *name && at < MAX_PATH - 1; ++name) path[at++] = *name;
  if (*name) return nullptr;  // too long for a path
  path[at] = L'\0';
  return LoadLibraryW(path);
}

}  // namespace vcl::win32
