// The end-to-end rows as rows.def names them, for the probe's table and the
// test kit's runner alike: each row as an enum value and its name, and the
// build of the fake a row's name asks for.
#pragma once

#include <windows.h>

#include <string_view>

// windows.h defines cdecl away, but here it is a row.
#undef cdecl

namespace rows {

enum class Row {
#define ROW(name) name,
#include "rows.def"
#undef ROW
};

struct NamedRow {
  Row row;
  const char* name;
};

inline constexpr NamedRow kRows[] = {
#define ROW(name) {Row::name, #name},
#include "rows.def"
#undef ROW
};

// The row cdecl and the rows whose names end in _cdecl run with the __cdecl
// build of the fake, as CMake gives them (cmake/WineTests.cmake).
inline bool UsesCdeclFake(std::string_view name) {
  return name == "cdecl" || name.ends_with("_cdecl");
}

}  // namespace rows
