// The reading's text comes from this conversion, so its rows are checked both
// as named examples and over every raw value the sensor can give.
#include "vcl/float_to_str.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace vcl {
namespace {

// The same arithmetic the reading display uses.
long double ReadingValue(std::uint16_t raw) {
  return static_cast<long double>(raw) / 10;
}

String ReadingText(std::uint16_t raw, wchar_t separator) {
  TFormatSettings settings;
  settings.DecimalSeparator = separator;
  return FloatToStrF(ReadingValue(raw), ffGeneral, 15, 0, settings);
}

struct ReadingRow {
  const char* name;
  std::uint16_t raw;
  wchar_t separator;
  const wchar_t* expected;
  // Test listings name the row, not its bytes.
  friend void PrintTo(const ReadingRow& row, std::ostream* out) { *out << row.name; }
};

class ReadingTextTest : public testing::TestWithParam<ReadingRow> {};

TEST_P(ReadingTextTest, MatchesExpectedText) {
  const ReadingRow& row = GetParam();
  EXPECT_EQ(ReadingText(row.raw, row.separator), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, ReadingTextTest,
    testing::Values(ReadingRow{"FractionWithDot", 235, L'.', L"23.5"},
                    ReadingRow{"FractionWithComma", 235, L',', L"23,5"},
                    ReadingRow{"WholeHasNoSeparator", 240, L'.', L"24"},
                    ReadingRow{"BelowOneHasLeadingZero", 5, L'.', L"0.5"},
                    ReadingRow{"Zero", 0, L'.', L"0"}, ReadingRow{"Smallest", 1, L'.', L"0.1"},
                    ReadingRow{"MaximumIsNotNegative", 65535, L'.', L"6553.5"}),
    [](const testing::TestParamInfo<ReadingRow>& info) { return std::string(info.param.name); });

// Quotient digits, then the separator and the remainder digit if it is not 0.
String IntegerRule(unsigned raw, wchar_t separator) {
  String text = std::to_wstring(raw / 10);
  if (raw % 10 != 0) {
    text += separator;
    text += static_cast<wchar_t>(L'0' + raw % 10);
  }
  return text;
}

TEST(ReadingTextExhaustive, EveryRawValueFollowsIntegerRule) {
  for (const wchar_t separator : {L'.', L','}) {
    for (unsigned raw = 0; raw <= std::numeric_limits<std::uint16_t>::max(); ++raw) {
      ASSERT_EQ(ReadingText(static_cast<std::uint16_t>(raw), separator),
                IntegerRule(raw, separator))
          << "raw " << raw;
    }
  }
}

struct GeneralRow {
  const char* name;
  long double value;
  int precision;
  int digits;
  wchar_t separator;
  const wchar_t* expected;
  // Test listings name the row, not its bytes.
  friend void PrintTo(const GeneralRow& row, std::ostream* out) { *out << row.name; }
};

class GeneralFormatTest : public testing::TestWithParam<GeneralRow> {};

TEST_P(GeneralFormatTest, MatchesExpectedText) {
  const GeneralRow& row = GetParam();
  TFormatSettings settings;
  settings.DecimalSeparator = row.separator;
  EXPECT_EQ(FloatToStrF(row.value, ffGeneral, row.precision, row.digits, settings), row.expected);
}

constexpr long double kInf = std::numeric_limits<long double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, GeneralFormatTest,
    testing::Values(
        // Where fixed notation ends and the exponent form begins.
        GeneralRow{"LargeUsesExponent", 1e20L, 15, 0, L'.', L"1E20"},
        GeneralRow{"WidestFixedAtPrecision", 1e14L, 15, 0, L'.', L"100000000000000"},
        GeneralRow{"OnePastPrecisionUsesExponent", 1e15L, 15, 0, L'.', L"1E15"},
        GeneralRow{"SmallestFixed", 0.0001L, 15, 0, L'.', L"0.0001"},
        GeneralRow{"SmallFixedKeepsAllDigits", 0.000123L, 15, 0, L'.', L"0.000123"},
        GeneralRow{"BelowFixedUsesExponent", 0.00001L, 15, 0, L'.', L"1E-5"},
        GeneralRow{"NegativeExponent", 1.5e-7L, 15, 0, L'.', L"1.5E-7"},
        GeneralRow{"ExponentFormUsesSeparator", 1.5e-7L, 15, 0, L',', L"1,5E-7"},
        GeneralRow{"EighteenDigitsRoundedTo15", 123456789012345678.0L, 15, 0, L'.',
                   L"1.23456789012346E17"},
        // Rounding works on the exact binary value, ties away from zero.
        GeneralRow{"CarryIntoNewDigit", 9.999999999999999L, 15, 0, L'.', L"10"},
        GeneralRow{"CarryInExponentForm", 9.9999999999999999e20L, 15, 0, L'.', L"1E21"},
        GeneralRow{"ExactTieRoundsUp", 2.5L, 1, 0, L'.', L"3"},
        GeneralRow{"ExactTieNegativeRoundsDown", -2.5L, 1, 0, L'.', L"-3"},
        GeneralRow{"ExactTieInFraction", 0.125L, 2, 0, L'.', L"0.13"},
        GeneralRow{"BinaryValueBelowDecimalTie", 0.35L, 1, 0, L'.', L"0.3"},
        GeneralRow{"BinaryValueAboveDecimalTie", 0.15L, 1, 0, L'.', L"0.2"},
        // Signs and special values.
        GeneralRow{"Negative", -23.5L, 15, 0, L'.', L"-23.5"},
        GeneralRow{"NegativeExponentForm", -1.5e-7L, 15, 0, L'.', L"-1.5E-7"},
        GeneralRow{"NegativeZero", -0.0L, 15, 0, L'.', L"0"},
        GeneralRow{"NaN", std::numeric_limits<long double>::quiet_NaN(), 15, 0, L'.', L"NAN"},
        GeneralRow{"Infinity", kInf, 15, 0, L'.', L"INF"},
        GeneralRow{"NegativeInfinity", -kInf, 15, 0, L'.', L"-INF"},
        // The ends of the range, subnormals included.
        GeneralRow{"Largest", LDBL_MAX, 15, 0, L'.', L"1.18973149535723E4932"},
        GeneralRow{"SmallestNormal", LDBL_MIN, 15, 0, L'.', L"3.36210314311209E-4932"},
        GeneralRow{"SmallestSubnormal", std::numeric_limits<long double>::denorm_min(), 15, 0, L'.',
                   L"3.64519953188247E-4951"},
        // Precision is clamped to 1..18.
        GeneralRow{"PrecisionZeroActsAsOne", 123.456L, 0, 0, L'.', L"1E2"},
        GeneralRow{"NegativePrecisionActsAsOne", 0.25L, -5, 0, L'.', L"0.3"},
        GeneralRow{"PrecisionEighteenStaysFixed", 123456789012345678.0L, 18, 0, L'.',
                   L"123456789012345678"},
        GeneralRow{"PrecisionAboveEighteenActsAsEighteen", 1.0L / 3, 25, 0, L'.',
                   L"0.333333333333333333"},
        // Digits pads the exponent, clamped to 0..4; fixed form ignores it.
        GeneralRow{"DigitsPadExponent", 1e20L, 15, 4, L'.', L"1E0020"},
        GeneralRow{"DigitsPadNegativeExponent", 1.5e-7L, 15, 2, L'.', L"1.5E-07"},
        GeneralRow{"DigitsAboveFourActAsFour", 1e20L, 15, 9, L'.', L"1E0020"},
        GeneralRow{"NegativeDigitsActAsZero", 1e20L, 15, -1, L'.', L"1E20"},
        GeneralRow{"DigitsNeverShortenExponent", LDBL_MAX, 3, 2, L'.', L"1.19E4932"},
        GeneralRow{"DigitsIgnoredInFixed", 23.5L, 15, 4, L'.', L"23.5"}),
    [](const testing::TestParamInfo<GeneralRow>& info) { return std::string(info.param.name); });

class GlobalSettingsTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = FormatSettings; }
  void TearDown() override { FormatSettings = saved_; }

 private:
  TFormatSettings saved_;
};

TEST_F(GlobalSettingsTest, OverloadWithoutSettingsUsesGlobalSeparator) {
  FormatSettings.DecimalSeparator = L',';
  EXPECT_EQ(FloatToStrF(23.5L, ffGeneral, 15, 0), L"23,5");
  FormatSettings.DecimalSeparator = L'.';
  EXPECT_EQ(FloatToStrF(23.5L, ffGeneral, 15, 0), L"23.5");
}

}  // namespace
}  // namespace vcl
