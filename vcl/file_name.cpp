#include "vcl/file_name.h"

namespace vcl {

String FileNameOf(const String& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == String::npos ? path : path.substr(slash + 1);
}

}  // namespace vcl
