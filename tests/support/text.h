// Text between Windows' UTF-16 and the UTF-8 lines the test programs print.
#pragma once

#include <string>

namespace watch {

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& text);
// One line on stdout, flushed at once so that a log shows it even if the run is killed.
void PrintLine(const std::string& line);

// For check lines: a text in double quotes, and a time as "1234 ms".
std::string Quoted(const std::wstring& text);
std::string Ms(double ms);

}  // namespace watch
