// The end-to-end rows as rows.def gives them, for the probe's table and the
// test kit's runner alike: each row as an enum value, its name, the library
// it runs with and what it needs of the Windows session; the libraries and
// the needs as rows.def names them. Where a row runs is CMake's to read
// (cmake/WineTests.cmake).
#pragma once

#include <windows.h>

// windows.h defines cdecl away, but here it is a row.
#undef cdecl

namespace rows {

// Each include of rows.def below takes one kind of line and skips the others.
#define ROWS_SKIP_LIBRARY(kind, folder, target)
#define ROWS_SKIP_NEED(needs, road)
#define ROWS_SKIP_ROW(name, library, needs, ...)

enum class Row {
#define LIBRARY ROWS_SKIP_LIBRARY
#define NEED ROWS_SKIP_NEED
#define ROW(name, library, needs, ...) name,
#include "rows.def"
#undef ROW
#undef NEED
#undef LIBRARY
};

enum class Library {
#define LIBRARY(kind, folder, target) kind,
#define NEED ROWS_SKIP_NEED
#define ROW ROWS_SKIP_ROW
#include "rows.def"
#undef ROW
#undef NEED
#undef LIBRARY
  NO_LIBRARY,
};

// The kit's folder under bin of each library but NO_LIBRARY, in its order.
inline constexpr const wchar_t* kLibraryFolders[] = {
#define LIBRARY(kind, folder, target) L"" folder,
#define NEED ROWS_SKIP_NEED
#define ROW ROWS_SKIP_ROW
#include "rows.def"
#undef ROW
#undef NEED
#undef LIBRARY
};

enum class Needs {
#define LIBRARY ROWS_SKIP_LIBRARY
#define NEED(needs, road) needs,
#define ROW ROWS_SKIP_ROW
#include "rows.def"
#undef ROW
#undef NEED
#undef LIBRARY
};

struct RowFacts {
  Row row;
  const char* name;
  Library library;
  Needs needs;
};

inline constexpr RowFacts kRows[] = {
#define LIBRARY ROWS_SKIP_LIBRARY
#define NEED ROWS_SKIP_NEED
#define ROW(name, library, needs, ...) {Row::name, #name, Library::library, Needs::needs},
#include "rows.def"
#undef ROW
#undef NEED
#undef LIBRARY
};

#undef ROWS_SKIP_ROW
#undef ROWS_SKIP_NEED
#undef ROWS_SKIP_LIBRARY

// The scripted fake, in either convention or with its runtime as DLLs: it
// answers from a script and logs.
inline bool IsFake(Library library) {
  return library == Library::STDCALL_FAKE || library == Library::CDECL_FAKE ||
         library == Library::RUNTIME_DLLS_FAKE;
}

}  // namespace rows
