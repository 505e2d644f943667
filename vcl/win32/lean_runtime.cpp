// Small stand-ins for pieces of the static C++ runtime that would otherwise
// pull in far more than the program uses. The linker takes a symbol from the
// first object that defines it, so defining these here keeps the library's
// own objects (and everything they drag along) out of the exe. Behaviour
// stays: errors still arrive as C++ exceptions with the same texts, and the
// catch-all still shows them in the error box.
#include <cstdlib>
#include <exception>
#include <new>

namespace {

// What the library's own helpers throw, minus the class zoo: std::length_error
// and friends carry a reference-counted string each, and defining them links
// both string implementations. The catch-all only needs what() anyway.
class LibraryError final : public std::exception {
 public:
  explicit LibraryError(const char* what) : what_(what) {}
  const char* what() const noexcept override { return what_; }

 private:
  const char* what_;
};

}  // namespace

// The default terminate handler prints the escaping exception's demangled
// type name, which links the whole demangler (about 46 KB). A GUI program has
// no console to print to, and no exception escapes the catch-all anyway.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
  std::abort();
}
}  // namespace __gnu_cxx

// The helpers the containers and strings call on bad input or exhaustion.
// The library's versions live in one object that defines every such helper and
// with them every standard exception class (about 80 KB).
namespace std {

// NOLINTBEGIN(bugprone-reserved-identifier): libstdc++'s own names, which these replace
void __throw_bad_alloc() {
  throw bad_alloc();
}

void __throw_bad_array_new_length() {
  throw bad_array_new_length();
}

void __throw_length_error(const char* what) {
  throw LibraryError(what);
}

void __throw_logic_error(const char* what) {
  throw LibraryError(what);
}

// The message keeps its format string; the values are not filled in.
void __throw_out_of_range_fmt(const char* format, ...) {
  throw LibraryError(format);
}
// NOLINTEND(bugprone-reserved-identifier)

}  // namespace std
