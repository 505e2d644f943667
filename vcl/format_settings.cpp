#include "vcl/format_settings.h"

#include "vcl/backend.h"

namespace vcl {

TFormatSettings FormatSettings;

void GetFormatSettings(Backend& backend) {
  const String separator = backend.System().LocaleDecimalSeparator();
  FormatSettings.DecimalSeparator = separator.empty() ? L'.' : separator[0];
}

}  // namespace vcl
