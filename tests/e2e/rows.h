// The end-to-end rows as rows.def gives them, for the probe's table and the
// test kit's runner alike: each row as an enum value, its name, the library
// it runs with and what it needs of the Windows session. Where it runs is
// CMake's to read (cmake/WineTests.cmake).
#pragma once

#include <windows.h>

// windows.h defines cdecl away, but here it is a row.
#undef cdecl

namespace rows {

enum class Row {
#define ROW(name, library, needs, where) name,
#include "rows.def"
#undef ROW
};

// The values are spelt as rows.def writes them, where rows.def says what
// each means.
enum class Library { STDCALL_FAKE, CDECL_FAKE, STAND_IN, NO_LIBRARY };
enum class Needs { ANY_SESSION, SIGN_IN_DENSITY, END_OF_SESSION, DESIGN_DENSITY, DENSITY_CHANGE };

struct RowFacts {
  Row row;
  const char* name;
  Library library;
  Needs needs;
};

inline constexpr RowFacts kRows[] = {
#define ROW(name, library, needs, where) {Row::name, #name, Library::library, Needs::needs},
#include "rows.def"
#undef ROW
};

// The scripted fake, in either convention: it answers from a script and logs.
inline bool IsFake(Library library) {
  return library == Library::STDCALL_FAKE || library == Library::CDECL_FAKE;
}

}  // namespace rows
