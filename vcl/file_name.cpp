// A path cut to its file name: portable, so that the Win32 backend and the
// guard, which may include no more of the core than its types, share it.
#include "vcl/types.h"

namespace vcl {

String FileNameOf(const String& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == String::npos ? path : path.substr(slash + 1);
}

}  // namespace vcl
