// Whole files in and out, for scripts, logs and /proc entries that another
// process may be writing while they are read.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// The file's bytes, or nothing if it cannot be opened.
std::string ReadWholeFile(const std::wstring& path);
// Replaces the file with `text`; false if any of it was not written.
bool WriteWholeFile(const std::wstring& path, const std::string& text);
// The names in `dir` that match `pattern` (FindFirstFileW's), folders too
// but for "." and "..".
std::vector<std::wstring> FilesIn(const std::wstring& dir, const wchar_t* pattern);

}  // namespace test_support
