#include "vcl/format_settings.h"

#include "vcl/backend.h"

namespace vcl {

TFormatSettings FormatSettings;

TFormatSettings ReadFormatSettings(Backend& backend) {
  const String separator = backend.System().LocaleDecimalSeparator();
  return {separator.empty() ? L'.' : separator[0]};
}

}  // namespace vcl
