// Where a test program and its files are: the path of its own exe or DLL,
// and the parts of a path.
#pragma once

#include <string>

namespace test_support {

// The path of the running exe.
std::wstring ExePath();
// The path of the module (exe or DLL) that holds `address`: a DLL finds
// itself by the address of its own code.
std::wstring ModulePathOf(const void* address);

// What follows the path's last separator: all of it when it has none.
std::wstring FileNameOf(const std::wstring& path);
// What comes before the path's last separator.
std::wstring FolderOf(const std::wstring& path);
// The file `name` in the folder of `path`.
std::wstring Beside(const std::wstring& path, const std::wstring& name);

}  // namespace test_support
