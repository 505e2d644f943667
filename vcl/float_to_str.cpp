// Float-to-text without printf or streams: the C runtimes we run on round
// differently, so the digits are made here from the exact binary value.
// A long double is mantissa * 2^k; its exact decimal expansion is built as a
// base-1e9 big integer, rounded to the wanted digits (ties away from zero) and
// then laid out in fixed or scientific form.
#include "vcl/float_to_str.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vcl {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended type on every target");

constexpr int kMinPrecision = 1;
constexpr int kMaxPrecision = 18;
constexpr int kMaxExponentDigits = 4;
constexpr std::uint32_t kLimbBase = 1000000000;  // nine decimal digits per limb

// A non-negative integer in base 1e9, least significant limb first.
using BigInt = std::vector<std::uint32_t>;

// Value = 0.digits * 10^exponent; digits has no leading zero. The digits are
// wide text already: the exe's one string type does all the work, where a
// narrow std::string and std::to_string linked a second copy of its code.
struct Decimal {
  String digits;
  int exponent = 0;
};

int Clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

BigInt FromUint64(std::uint64_t value) {
  BigInt limbs;
  do {
    limbs.push_back(static_cast<std::uint32_t>(value % kLimbBase));
    value /= kLimbBase;
  } while (value != 0);
  return limbs;
}

// factor must stay below ~1.8e10 so limb * factor + carry fits 64 bits.
void MultiplySmall(BigInt& limbs, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs) {
    const std::uint64_t product = limb * factor + carry;
    limb = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  while (carry != 0) {
    limbs.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

// Multiplies by base^count, in steps of base^step to keep the loop short.
void MultiplyByPower(BigInt& limbs, std::uint64_t base, int step, int count) {
  std::uint64_t chunk = 1;
  for (int i = 0; i < step; ++i) chunk *= base;
  for (; count >= step; count -= step) MultiplySmall(limbs, chunk);
  std::uint64_t rest = 1;
  for (; count > 0; --count) rest *= base;
  if (rest != 1) MultiplySmall(limbs, rest);
}

// The decimal digits of value, no leading zeros.
String UnsignedText(std::uint32_t value) {
  String text;
  do {
    text.insert(text.begin(), static_cast<wchar_t>(L'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

String ToDigits(const BigInt& limbs) {
  String text = UnsignedText(limbs.back());
  for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
    const String part = UnsignedText(*it);
    text.append(9 - part.size(), L'0');
    text += part;
  }
  return text;
}

// Exact decimal expansion of a finite, positive value.
Decimal ExactDecimal(long double magnitude) {
  int binaryExponent = 0;
  const long double fraction = std::frexp(magnitude, &binaryExponent);  // in [0.5, 1)
  std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  int shift = binaryExponent - 64;  // magnitude = mantissa * 2^shift
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++shift;
  }

  BigInt limbs = FromUint64(mantissa);
  int pointShift = 0;  // magnitude = limbs / 10^pointShift
  if (shift >= 0) {
    MultiplyByPower(limbs, 2, 29, shift);
  } else {
    // m / 2^n == m * 5^n / 10^n
    pointShift = -shift;
    MultiplyByPower(limbs, 5, 13, pointShift);
  }

  Decimal result;
  result.digits = ToDigits(limbs);
  result.exponent = static_cast<int>(result.digits.size()) - pointShift;
  return result;
}

// Rounds half away from zero: on the exact digits, a first dropped digit of
// 5 or more means at least half a unit.
void RoundToPrecision(Decimal& number, int precision) {
  String& digits = number.digits;
  if (static_cast<int>(digits.size()) <= precision) return;
  const bool roundUp = digits[precision] >= L'5';
  digits.resize(precision);
  if (!roundUp) return;
  int i = precision - 1;
  while (i >= 0 && digits[i] == L'9') digits[i--] = L'0';
  if (i >= 0) {
    ++digits[i];
  } else {
    digits.insert(digits.begin(), L'1');  // all nines carried over: 99.9 -> 100
    digits.pop_back();
    ++number.exponent;
  }
}

void StripTrailingZeros(String& digits) {
  const auto last = digits.find_last_not_of(L'0');
  digits.erase(last == String::npos ? 0 : last + 1);
}

String FixedText(const Decimal& number, wchar_t separator) {
  const String& digits = number.digits;
  const int count = static_cast<int>(digits.size());
  String text;
  if (number.exponent <= 0) {
    text = L"0";
    text += separator;
    text.append(-number.exponent, L'0');
    text += digits;
    return text;
  }
  if (count <= number.exponent) {
    text += digits;
    text.append(number.exponent - count, L'0');
    return text;
  }
  text.append(digits, 0, number.exponent);
  text += separator;
  text.append(digits, number.exponent);
  return text;
}

String ScientificText(const Decimal& number, wchar_t separator, int exponentDigits) {
  String text(1, number.digits[0]);
  if (number.digits.size() > 1) {
    text += separator;
    text.append(number.digits, 1);
  }
  text += L'E';
  const int exponent = number.exponent - 1;
  if (exponent < 0) text += L'-';
  const String magnitude =
      UnsignedText(static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent));
  if (static_cast<int>(magnitude.size()) < exponentDigits) {
    text.append(exponentDigits - magnitude.size(), L'0');
  }
  text += magnitude;
  return text;
}

String GeneralText(long double value, int precision, int exponentDigits, wchar_t separator) {
  if (std::isnan(value)) return L"NAN";
  if (std::isinf(value)) return value < 0 ? L"-INF" : L"INF";
  if (value == 0) return L"0";  // negative zero too

  Decimal number = ExactDecimal(std::fabs(value));
  RoundToPrecision(number, precision);
  StripTrailingZeros(number.digits);

  String text = value < 0 ? L"-" : L"";
  if (number.exponent >= -3 && number.exponent <= precision) {
    text += FixedText(number, separator);
  } else {
    text += ScientificText(number, separator, exponentDigits);
  }
  return text;
}

}  // namespace

String FloatToStrF(long double value, TFloatFormat /*format: ffGeneral only*/, int precision,
                   int digits, const TFormatSettings& settings) {
  return GeneralText(value, Clamp(precision, kMinPrecision, kMaxPrecision),
                     Clamp(digits, 0, kMaxExponentDigits), settings.DecimalSeparator);
}

String FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings);
}

// What GeneralText writes holds digits, signs, the exponent's E and at most
// one separator, between two digits; NAN and INF have none to change.
String WithDecimalSeparator(const String& text, wchar_t from, wchar_t to) {
  const auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
  std::size_t at = String::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == from && at == String::npos && i > 0 && i + 1 < text.size() && digit(text[i - 1]) &&
        digit(text[i + 1]))
      at = i;
    else if (!digit(c) && c != L'-' && c != L'E')
      return text;
  }
  if (at == String::npos) return text;
  String changed = text;
  changed[at] = to;
  return changed;
}

}  // namespace vcl
