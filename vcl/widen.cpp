#include "vcl/widen.h"

namespace vcl {

String Widen(const char* text) {
  String wide;
  for (; text && *text; ++text)
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
  return wide;
}

}  // namespace vcl
