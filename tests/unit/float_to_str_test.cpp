// The conversion on its own, against texts written out by hand. The
// reading's path through the tick handler, over every raw value, is checked
// in bad_input_test.cpp.
#include "vcl/float_to_str.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

#include "tests/unit/table.h"

namespace {

using namespace vcl;

struct GeneralRow {
  const char* name;
  long double value;
  int precision;
  int digits;
  wchar_t separator;
  const wchar_t* expected;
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
        // Readings in tenths, as the sensor gives them.
        GeneralRow{"FractionWithDot", 23.5L, 15, 0, L'.', L"23.5"},
        GeneralRow{"FractionWithComma", 23.5L, 15, 0, L',', L"23,5"},
        GeneralRow{"WholeHasNoSeparator", 24.0L, 15, 0, L'.', L"24"},
        GeneralRow{"BelowOneHasLeadingZero", 0.5L, 15, 0, L'.', L"0.5"},
        GeneralRow{"Zero", 0.0L, 15, 0, L'.', L"0"},
        GeneralRow{"OneTenth", 0.1L, 15, 0, L'.', L"0.1"},
        GeneralRow{"LargestReading", 6553.5L, 15, 0, L'.', L"6553.5"},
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
    CaseName);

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

// A number already shown takes the new separator; a text that is no number
// as ffGeneral writes it at the old one stays as it is.
struct SeparatorRow {
  const char* name;
  const wchar_t* text;
  const wchar_t* expected;  // from '.' to ','
};

class NewSeparatorTest : public testing::TestWithParam<SeparatorRow> {};

TEST_P(NewSeparatorTest, ChangesOnlyANumbersSeparator) {
  EXPECT_EQ(WithDecimalSeparator(GetParam().text, L'.', L','), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, NewSeparatorTest,
                         testing::Values(SeparatorRow{"Fixed", L"23.5", L"23,5"},
                                         SeparatorRow{"Negative", L"-0.0005", L"-0,0005"},
                                         SeparatorRow{"Scientific", L"1.5E-5", L"1,5E-5"},
                                         SeparatorRow{"WholeNumber", L"6553", L"6553"},
                                         SeparatorRow{"NotANumber", L"load Ok.", L"load Ok."},
                                         SeparatorRow{"TwoSeparators", L"1.2.3", L"1.2.3"},
                                         SeparatorRow{"NoDigitsAfter", L"23.", L"23."},
                                         SeparatorRow{"Empty", L"", L""}),
                         CaseName);

}  // namespace
