// Floating-point to text, in the layer's own implementation so that every
// platform gives the same digits.
#pragma once

#include "vcl/format_settings.h"
#include "vcl/types.h"

namespace vcl {

// The one format the layer offers. The argument stays so that a call reads
// as it does in any VCL program: FloatToStrF(value, ffGeneral, 15, 0).
enum TFloatFormat { ffGeneral };

// ffGeneral: fixed notation while the number has no more than `precision`
// whole digits and is at least 0.0001, scientific otherwise; at most
// `precision` significant digits, no trailing zeros, and the decimal point
// only where needed. `digits` is the minimum number of exponent digits.
String FloatToStrF(long double value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings);
String FloatToStrF(long double value, TFloatFormat format, int precision, int digits);

// A text as ffGeneral writes a number with the separator `from`, written
// with `to` instead; any other text as it is. So a number already shown can
// follow a change of the user's separator without being read again.
String WithDecimalSeparator(const String& text, wchar_t from, wchar_t to);

}  // namespace vcl
