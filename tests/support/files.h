// Whole files in and out, for scripts, logs and /proc entries that another
// process may be writing while they are read.
#pragma once

#include <string>

namespace test_support {

// The file's bytes, or nothing if it cannot be opened.
std::string ReadWholeFile(const std::wstring& path);
// Replaces the file with `text`; false if any of it was not written.
bool WriteWholeFile(const std::wstring& path, const std::string& text);

}  // namespace test_support
