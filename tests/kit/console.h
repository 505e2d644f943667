// The console the kit's programs report to.
#pragma once

#include <string>

namespace kit {

// One line on stdout: to a console as wide characters, so that any letter in
// a path shows, else (a pipe, a file) as UTF-8; CRLF.
void ConsoleLine(const std::string& text);

// Started by a double-click, the console window closes with the program:
// then this waits for a key, so that the last lines can be read.
void KeepConsoleOpen();

}  // namespace kit
