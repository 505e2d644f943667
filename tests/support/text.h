// Text between Windows' UTF-16 and the UTF-8 lines the test programs print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& text);
// One line on stdout, flushed at once so that a log shows it even if the run is killed.
void PrintLine(const std::string& line);

// Text split the way the scripts and logs of the tests are written. These
// stand in for the C++ streams, whose locale machinery would make every test
// program import C runtime functions that Windows XP's msvcrt.dll may lack.
//
// The lines of a text, without their ends ("\n" or "\r\n"); a last line
// without an end counts.
std::vector<std::string> Lines(const std::string& text);
// The fields between separators, empty ones kept: "a\t\tb" is a, "", b.
std::vector<std::string> Fields(const std::string& line, char separator);

// The words of a line (runs between spaces and tabs), taken one at a time.
class Words {
 public:
  explicit Words(const std::string& line);
  // The next word; "" once there is none left.
  std::string Next();
  bool Done() const { return next_ >= words_.size(); }

 private:
  std::vector<std::string> words_;
  std::size_t next_ = 0;
};

// The unsigned number that starts `text`, as strtoull reads it: base 0 takes
// a "0x" prefix for hex; what follows the digits is ignored; no digits give 0.
std::uint64_t ParseNumber(const std::string& text, int base = 0);
// The same read strictly: the whole text a number of 64 bits at most, or nothing.
std::optional<std::uint64_t> ParseWholeNumber(const std::string& text, int base = 0);
double ParseDecimal(const std::string& text);  // "12.5"; no exponent

// For check lines: a text in double quotes, and a time as "1234 ms".
std::string Quoted(const std::wstring& text);
std::string Quoted(const std::string& text);  // UTF-8 already
std::string Ms(double ms);

}  // namespace test_support
