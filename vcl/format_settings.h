// The user's number format, as read from the regional settings.
#pragma once

#include "vcl/types.h"

namespace vcl {

class Backend;

struct TFormatSettings {
  wchar_t DecimalSeparator = L'.';
};

// Process-wide, as the system's own regional settings are.
extern TFormatSettings FormatSettings;

// Re-reads the separator; "." when the settings give none.
void GetFormatSettings(Backend& backend);

}  // namespace vcl
