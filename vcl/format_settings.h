// The user's number format, as read from the regional settings.
#pragma once

#include "vcl/types.h"

namespace vcl {

class Backend;

struct TFormatSettings {
  wchar_t DecimalSeparator = L'.';
};

// Process-wide, as the system's own regional settings are: the application
// sets it at start and after every change of the settings.
extern TFormatSettings FormatSettings;

// The settings as they are now; the separator "." when they give none.
TFormatSettings ReadFormatSettings(Backend& backend);

}  // namespace vcl
