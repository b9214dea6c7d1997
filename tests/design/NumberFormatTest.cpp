#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

namespace tarvex {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const std::string MiddleDot = "\xC2\xB7";  // U+00B7, two bytes in UTF-8

// ---------------------------------------------------------------------------------------------
// FormatFloat

struct PictureCase {
    std::string picture;
    double value;
    std::string sep;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const PictureCase& c)
{
    return os << '"' << c.picture << "\" of " << c.value << " sep \"" << c.sep << "\" -> \"" << c.expected << '"';
}

class FormatFloatTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatFloatTest, FormatsAsPictured)
{
    const PictureCase& c = GetParam();
    EXPECT_EQ(FormatFloat(c.picture, c.value, c.sep), c.expected);
}

const PictureCase PictureCases[] = {
    // '#' hides insignificant digits, '.' disappears without a digit after it.
    {"###.#", 0.25, ".", ".3"},
    {"###.#", 7.02, ".", "7"},
    {"###.#", 0.01, ".", "0"},  // nothing significant: a lone "0", never a blank field
    {"###.#", 99.96, ".", "100"},
    {"#.#####", 0.0115, ".", ".0115"},
    {"###", 44, ".", "44"},
    {"###", 200.4, ".", "200"},
    {"###", 199.5, ".", "200"},
    {"###", 0.5, ".", "1"},
    {"###", 0.49, ".", "0"},
    {"##", 22, ".", "22"},
    {"##0", 0, ".", "0"},
    {"###.0", 5, ".", "5.0"},
    {"###.0", 0.5, ".", ".5"},
    {"#0", 123456, ".", "123456"},  // integer digits beyond the placeholders all show
    // '0' forces digits, including the '#' between it and the point.
    {"0000.00", 3.5, ".", "0003.50"},
    {"#0#.#0#", 5.5, ".", "05.50"},
    {"0.0", 9.96, ".", "10.0"},
    // Three-section pictures of the graphs: zero section only for an exact zero, negatives
    // shown as their magnitude.
    {"####0.00;####0.00;0", 2.5, ".", "2.50"},
    {"####0.00;####0.00;0", -2.5, ".", "2.50"},
    {"##0.00;##0.00;0", 0, ".", "0"},
    {"##0.00;##0.00;0", -0.0, ".", "0"},
    {"##0.00;##0.00;0", -3.14159, ".", "3.14"},
    {"##0.00;##0.00;0", 0.001, ".", "0.00"},
    {"##0.0;##0.0;0", -12.34, ".", "12.3"},
    {"#####0;#####0;0", 0, ".", "0"},
    {"#####0;#####0;0", 1234.5, ".", "1235"},
    {"#####0", 0, ".", "0"},
    {"0.00;(0.00);'nil'", 0, ".", "nil"},
    {"0.00;(0.00);'nil'", -1.5, ".", "(1.50)"},
    {"0;0;z;w", 0, ".", "z"},  // text after the third section is ignored
    // One section: a minus in front, never "-0".
    {"#.#", -3.14159, ".", "-3.1"},
    {"0.00", -2.5, ".", "-2.50"},
    {"0", -0.5, ".", "-1"},
    {"0.00", -0.001, ".", "0.00"},
    {"#.#", -0.04, ".", "0"},
    {"0.0", -0.0, ".", "0.0"},
    {"'$'0.00", -5, ".", "-$5.00"},
    // Empty sections fall back: negative to the first section, zero to the first section,
    // an empty first section to the general format.
    {"0.0;;z", -1.25, ".", "-1.3"},
    {"0.0;0.0;", 0, ".", "0.0"},
    {"", 1.5, ".", "1.5"},
    {"", -2, ".", "-2"},
    {";#", 7, ".", "7"},
    {";;", 0, ".", "0"},
    // Rounding is done on the 15 significant digits a double holds, halves away from zero.
    {"0.00", 1.005, ".", "1.01"},
    {"0.00", 0.285, ".", "0.29"},
    {"0.00", 2.675, ".", "2.68"},
    {"0.00", 0.005, ".", "0.01"},
    {"0.00", -0.125, ".", "-0.13"},
    {"0", 123456789012345678.0, ".", "123456789012346000"},
    // Separators.
    {"0.00", 3.14159, ",", "3,14"},
    {"###.#", 7.02, ",", "7"},
    {"###.#", 0.25, ",", ",3"},
    {"0.00", 3.14159, MiddleDot, "3" + MiddleDot + "14"},
    {"##0.00;##0.00;0", -0.5, MiddleDot, "0" + MiddleDot + "50"},
    {"0.00", 3.14159, "", "3.14"},  // an empty separator would fuse the digits
    // Literals: quoted or not, copied where they stand; quotes protect ';', '0', '#' and '.'.
    {"'#'0.0\"%\"", 5, ".", "#5.0%"},
    {"0';'0;x", 12, ".", "1;2"},
    {"\"0.#\"0", 3, ".", "0.#3"},
    {"0 kg", 12.6, ".", "13 kg"},
    {"$#0.00", 5, ".", "$5.00"},
    {"#,##0", 1234, ".", "1,234"},
    {"0-0", 5, ".", "0-5"},
    {"0-0", 123, ".", "12-3"},
    {"0'abc;x", -5, ".", "-5abc;x"},  // an unclosed quote runs to the end, ';' included
    // Where digits go without integer placeholders; a second '.' is dropped.
    {".##", 5.25, ".", "5.25"},
    {".##", 0.25, ".", ".25"},
    {".##", 0.004, ".", "0"},
    // A section without placeholders is text only, without a sign; an empty one reads "0".
    {"abc", 5.5, ".", "abc"},
    {"abc", -5.5, ".", "abc"},
    {"''", 5.5, ".", "0"},
    {"0.0;'-';''", -2, ".", "-"},
    {"0.0;'-';''", 0, ".", "0"},
    {"0.0.0", 1.25, ".", "1.25"},
    // Fraction places are capped at 18.
    {"0.0000000000000000000000000", 0.5, ".", "0.500000000000000000"},
    {"#.#########################", 1.0 / 3, ".", ".333333333333333"},
    // Values without digits.
    {"0.00", NaN, ".", "NAN"},
    {"0.00;0.00;0", Inf, ".", "INF"},
    {"0.00;0.00;0", -Inf, ".", "-INF"},
};

INSTANTIATE_TEST_SUITE_P(Pictures, FormatFloatTest, ::testing::ValuesIn(PictureCases));

TEST(FormatFloatLimits, HugeValuesShowAllTheirDigits)
{
    EXPECT_EQ(FormatFloat("0.000000", 1e308), "1" + std::string(308, '0') + ".000000");
    EXPECT_EQ(FormatFloat("#", -1e300), "-1" + std::string(300, '0'));
    EXPECT_EQ(FormatFloat("0.00", DBL_MAX), "179769313486232" + std::string(294, '0') + ".00");
}

TEST(FormatFloatLimits, TinyValuesRoundToZero)
{
    EXPECT_EQ(FormatFloat("0.000", DBL_MIN), "0.000");
    EXPECT_EQ(FormatFloat("0.000", -std::numeric_limits<double>::denorm_min()), "0.000");
    EXPECT_EQ(FormatFloat("#.#", 5e-324), "0");
}

// Random pictures from the characters that mean something, plus a few that do not, against
// values from every corner of the double range. Under the sanitizers this is the check that no
// picture reads out of bounds; the assertions hold for every picture.
TEST(FormatFloatRobustness, RandomPicturesNeverFailNorGoBlank)
{
    const char alphabet[] = {'0', '#', '.', ';', '"',    '\'',   'a', ',', '-',
                             'E', '+', ' ', '%', '\xC3', '\xB7', '0', '#', '.'};
    const double specials[] = {0.0,      -0.0,        NaN,
                               Inf,      -Inf,        DBL_MAX,
                               -DBL_MAX, DBL_MIN,     std::numeric_limits<double>::denorm_min(),
                               0.5,      -0.5,        1e15,
                               1e-15,    999.9999999, 0.049999999999999996};
    const std::string seps[] = {".", ",", MiddleDot, ""};
    std::mt19937_64 rng(20240611);
    std::uniform_int_distribution<std::size_t> lengthDist(0, 40);
    std::uniform_int_distribution<std::size_t> charDist(0, sizeof alphabet - 1);
    std::uniform_real_distribution<double> mantissaDist(-10.0, 10.0);
    std::uniform_int_distribution<int> exponentDist(-330, 310);
    std::uniform_int_distribution<std::size_t> specialDist(0, std::size(specials) - 1);
    std::uniform_int_distribution<std::size_t> sepDist(0, std::size(seps) - 1);

    for (int i = 0; i < 20000; ++i) {
        std::string picture;
        const std::size_t length = lengthDist(rng);
        for (std::size_t k = 0; k < length; ++k)
            picture.push_back(alphabet[charDist(rng)]);
        const double value =
            (i % 4 == 0) ? specials[specialDist(rng)] : mantissaDist(rng) * std::pow(10.0, exponentDist(rng));
        const std::string& sep = seps[sepDist(rng)];

        const std::string out = FormatFloat(picture, value, sep);
        SCOPED_TRACE("picture \"" + picture + "\" value " + std::to_string(value));
        EXPECT_FALSE(out.empty());
        EXPECT_LE(out.size(), picture.size() * std::max<std::size_t>(1, sep.size()) + 400);
    }
}

// With one section and no quotes every digit shown comes from the number, so a negative value
// reads exactly as its magnitude with a minus in front, unless nothing but zeros is left.
TEST(FormatFloatRobustness, OneSectionNegativeIsMinusAndMagnitude)
{
    const char alphabet[] = {'0', '#', '.', 'x', ' ', '0', '#'};
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::size_t> lengthDist(0, 12);
    std::uniform_int_distribution<std::size_t> charDist(0, sizeof alphabet - 1);
    std::uniform_real_distribution<double> valueDist(0.0, 3.0);
    std::uniform_int_distribution<int> exponentDist(-6, 8);

    for (int i = 0; i < 5000; ++i) {
        std::string picture;
        const std::size_t length = lengthDist(rng);
        for (std::size_t k = 0; k < length; ++k)
            picture.push_back(alphabet[charDist(rng)]);
        const double magnitude = valueDist(rng) * std::pow(10.0, exponentDist(rng));
        const std::string positive = FormatFloat(picture, magnitude);
        const std::string negative = FormatFloat(picture, -magnitude);
        SCOPED_TRACE("picture \"" + picture + "\" value " + std::to_string(magnitude));
        if (positive.find_first_of("123456789") == std::string::npos)
            EXPECT_EQ(negative, positive);
        else
            EXPECT_EQ(negative, "-" + positive);
    }
}

// ---------------------------------------------------------------------------------------------
// FloatToStr

struct GeneralCase {
    double value;
    std::string sep;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const GeneralCase& c)
{
    return os << c.value << " sep \"" << c.sep << "\" -> \"" << c.expected << '"';
}

class FloatToStrTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FloatToStrTest, GeneralFormat)
{
    const GeneralCase& c = GetParam();
    EXPECT_EQ(FloatToStr(c.value, c.sep), c.expected);
}

const GeneralCase GeneralCases[] = {
    // The bounds of the input ranges, as the validation message shows them.
    {0.1, ".", "0.1"},
    {5, ".", "5"},
    {-2, ".", "-2"},
    {8, ".", "8"},
    {200, ".", "200"},
    {1000, ".", "1000"},
    {25, ".", "25"},
    {400, ".", "400"},
    {0, ".", "0"},
    {15000, ".", "15000"},
    {10, ".", "10"},
    {500, ".", "500"},
    {1200, ".", "1200"},
    {5000, ".", "5000"},
    // 15 significant digits, no trailing zeros.
    {1.0 / 3, ".", "0.333333333333333"},
    {2.0 / 3, ".", "0.666666666666667"},
    {-1.5, ".", "-1.5"},
    {0.1 + 0.2, ".", "0.3"},
    {1.005, ".", "1.005"},
    {100.5, ".", "100.5"},
    {-0.0, ".", "0"},
    {123456789012345, ".", "123456789012345"},
    {1234567.891, ".", "1234567.891"},
    // Where fixed notation ends: 0.00001 and below 1E15.
    {0.00001, ".", "0.00001"},
    {0.000012345, ".", "0.000012345"},
    {0.0000099, ".", "9.9E-6"},
    {999999999999999, ".", "999999999999999"},
    {999999999999999.9, ".", "1E15"},  // rounds up to 15 digits first
    {1e15, ".", "1E15"},
    {1e20, ".", "1E20"},
    {1.5e-6, ".", "1.5E-6"},
    {-2.5e-8, ".", "-2.5E-8"},
    {1e100, ".", "1E100"},
    {6.02214076e23, ".", "6.02214076E23"},
    {DBL_MAX, ".", "1.79769313486232E308"},
    {-std::numeric_limits<double>::denorm_min(), ".", "-4.94065645841247E-324"},
    // Separators.
    {0.1, ",", "0,1"},
    {-2.5e-8, ",", "-2,5E-8"},
    {1.5e-6, MiddleDot, "1" + MiddleDot + "5E-6"},
    {15000, ",", "15000"},
    {NaN, ".", "NAN"},
    {Inf, ".", "INF"},
    {-Inf, ".", "-INF"},
};

INSTANTIATE_TEST_SUITE_P(Values, FloatToStrTest, ::testing::ValuesIn(GeneralCases));

// FloatToStr keeps 15 digits, which a double always reproduces: the text parses back to a value
// within half a unit of the 15th digit, and that value prints as the same text.
TEST(FloatToStrRoundTrip, ParsesBackWithinFifteenDigits)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissaDist(1.0, 10.0);
    std::uniform_int_distribution<int> exponentDist(-300, 300);
    std::uniform_int_distribution<std::uint64_t> bitsDist;
    const std::string seps[] = {".", ",", MiddleDot};

    int checked = 0;
    for (int i = 0; checked < 4000; ++i) {
        double value = 0;
        if (i % 2 == 0) {
            value = mantissaDist(rng) * std::pow(10.0, exponentDist(rng));
        } else {
            const std::uint64_t bits = bitsDist(rng);
            static_assert(sizeof bits == sizeof value);
            std::memcpy(&value, &bits, sizeof value);
        }
        // Not every double survives 15 digits: DBL_MAX rounds up past the range, and a
        // subnormal keeps too few bits for the relative check below.
        if (!std::isfinite(value) || std::fabs(value) < 1e-300 || std::fabs(value) > 1e300)
            continue;
        if (i % 3 == 0)
            value = -value;
        const std::string& sep = seps[static_cast<std::size_t>(i) % std::size(seps)];
        const std::string text = FloatToStr(value, sep);
        SCOPED_TRACE(text);
        const double back = StrToFloat(text, sep);
        EXPECT_LE(std::fabs(back - value), 5e-15 * std::fabs(value));
        EXPECT_EQ(FloatToStr(back, sep), text);
        ++checked;
    }
}

// ---------------------------------------------------------------------------------------------
// StrToFloat

struct GoodFloat {
    std::string text;
    std::string sep;
    double expected;
};

std::ostream& operator<<(std::ostream& os, const GoodFloat& c)
{
    return os << '"' << c.text << "\" sep \"" << c.sep << "\" -> " << c.expected;
}

class StrToFloatGoodTest : public ::testing::TestWithParam<GoodFloat> {};

TEST_P(StrToFloatGoodTest, Parses)
{
    const GoodFloat& c = GetParam();
    EXPECT_EQ(StrToFloat(c.text, c.sep), c.expected);
}

const GoodFloat GoodFloats[] = {
    {"0", ".", 0},
    {"-0", ".", 0},
    {"0.000", ".", 0},
    {"0e999999999999999999999", ".", 0},  // zero whatever the exponent
    {"1.5", ".", 1.5},
    {"  -2.5\t", ".", -2.5},
    {"\t 7 ", ".", 7},
    {"+3", ".", 3},
    {".25", ".", 0.25},
    {"5.", ".", 5},
    {"-2", ".", -2},
    {"007.50", ".", 7.5},
    {"1e3", ".", 1000},
    {"1E+3", ".", 1000},
    {"2.5e-3", ".", 2.5e-3},
    {"-.5E1", ".", -5},
    {"0.1", ".", 0.1},
    {"15000", ".", 15000},
    {"123456789012345678901234567890", ".", 123456789012345678901234567890.0},
    {"1.7976931348623157e308", ".", DBL_MAX},
    {"-1.7976931348623157e308", ".", -DBL_MAX},
    {"2.2250738585072014e-308", ".", DBL_MIN},
    {"1e-307", ".", 1e-307},
    // Subnormals are numbers like any other, to the nearest double; the range checks decide.
    {"1e-310", ".", 1e-310},
    {"-2.2e-308", ".", -2.2e-308},
    {"4.9e-324", ".", std::numeric_limits<double>::denorm_min()},
    {"2.5e-324", ".", std::numeric_limits<double>::denorm_min()},
    {"1,5", ",", 1.5},
    {"-,5", ",", -0.5},
    {"1" + MiddleDot + "5", MiddleDot, 1.5},
    {"2.5", "", 2.5},  // an empty separator means the point
};

INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatGoodTest, ::testing::ValuesIn(GoodFloats));

struct BadText {
    std::string text;
    std::string sep;
};

std::ostream& operator<<(std::ostream& os, const BadText& c)
{
    return os << '"' << c.text << "\" sep \"" << c.sep << '"';
}

class StrToFloatBadTest : public ::testing::TestWithParam<BadText> {};

TEST_P(StrToFloatBadTest, RefusedWithTheConversionMessage)
{
    const BadText& c = GetParam();
    try {
        const double value = StrToFloat(c.text, c.sep);
        ADD_FAILURE() << "accepted as " << value;
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid floating point value");
    }
}

const BadText BadFloats[] = {
    {"", "."},
    {"   ", "."},
    {".", "."},
    {"+", "."},
    {"-", "."},
    {"+.", "."},
    {"nan", "."},
    {"NaN", "."},
    {"inf", "."},
    {"-inf", "."},
    {"infinity", "."},
    {"0x10", "."},
    {"0x1p3", "."},
    {"1,000", "."},
    {"1.000,5", ","},
    {"1.5", ","},  // a point where the locale writes a comma
    {"12abc", "."},
    {"abc", "."},
    {"1e", "."},
    {"1e+", "."},
    {"e5", "."},
    {"1e5e5", "."},
    {"1.5.5", "."},
    {"1..5", "."},
    {"--1", "."},
    {"+-1", "."},
    {"- 1", "."},
    {"1 000", "."},
    {"1_000", "."},
    {"1 e5", "."},
    {"\xD9\xA1\xD9\xA2", "."},  // Arabic-Indic digits
    {"\xEF\xBC\x91", "."},      // fullwidth one
    {"1" + MiddleDot, "."},
    {"1e999", "."},
    {"-1e999", "."},
    {"1.8e308", "."},
    {"1e99999999999999999999999", "."},
};

INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatBadTest, ::testing::ValuesIn(BadFloats));

// A number nearer zero than the smallest subnormal would become 0; the message says why it is
// refused instead of calling it no number.
TEST(StrToFloat, TooCloseToZeroIsRefusedInWords)
{
    const std::string texts[] = {"1e-999", "-1e-99999999999999999999999", "2e-324", "0,1e-330"};
    for (const std::string& text : texts) {
        try {
            const double value = StrToFloat(text, text.find(',') == std::string::npos ? "." : ",");
            ADD_FAILURE() << text << " accepted as " << value;
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + text + "' is too close to zero: the smallest floating point value is 4.9E-324");
        }
    }
}

// A NUL cannot pass as the end of the number, and the message quotes the text only up to it, so
// the C string of what() still carries the whole message.
TEST(ConversionMessages, EmbeddedNulIsRefusedAndCutFromTheMessage)
{
    const std::string texts[] = {std::string("1\0"
                                             "2",
                                             3),
                                 std::string("1\0", 2)};
    for (const std::string& text : texts) {
        try {
            StrToFloat(text);
            ADD_FAILURE() << "float accepted";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), "'1' is not a valid floating point value");
        }
        try {
            StrToInt(text);
            ADD_FAILURE() << "integer accepted";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), "'1' is not a valid integer value");
        }
    }
}

TEST(StrToFloatLongTexts, TenThousandDigitsAreReadByValue)
{
    EXPECT_EQ(StrToFloat(std::string(9999, '0') + "7"), 7);
    EXPECT_EQ(StrToFloat("1." + std::string(9998, '0')), 1);
    EXPECT_EQ(StrToFloat("0." + std::string(9998, '3')), 1.0 / 3);
    EXPECT_EQ(StrToFloat("1" + std::string(300, '0') + "." + std::string(9698, '0')), 1e300);
    EXPECT_EQ(StrToFloat("0." + std::string(399, '0') + "1e400"), 1);
    EXPECT_EQ(StrToFloat("1" + std::string(400, '0') + "e-400"), 1);
    // Just above a half-way point that only the last of 10,000 digits decides.
    const std::string nearHalf = "1.00000000000000011102230246251565404236316680908203125";
    EXPECT_EQ(StrToFloat(nearHalf), 1.0);  // exactly half-way: ties to even
    EXPECT_EQ(StrToFloat(nearHalf + std::string(10000 - nearHalf.size() - 1, '0') + "1"), 1.0000000000000002);

    const std::string huge(10000, '9');
    EXPECT_THROW(StrToFloat(huge), ConvertError);
    EXPECT_THROW(StrToFloat("0." + std::string(9997, '0') + "1"), ConvertError);
}

// ---------------------------------------------------------------------------------------------
// StrToInt

struct GoodInt {
    std::string text;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const GoodInt& c) { return os << '"' << c.text << "\" -> " << c.expected; }

class StrToIntGoodTest : public ::testing::TestWithParam<GoodInt> {};

TEST_P(StrToIntGoodTest, Parses) { EXPECT_EQ(StrToInt(GetParam().text), GetParam().expected); }

const GoodInt GoodInts[] = {
    {"0", 0},
    {"-0", 0},
    {"42", 42},
    {" -17 ", -17},
    {"\t12\t", 12},
    {"+5", 5},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {std::string(50, '0') + "123", 123},
};

INSTANTIATE_TEST_SUITE_P(Texts, StrToIntGoodTest, ::testing::ValuesIn(GoodInts));

class StrToIntBadTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StrToIntBadTest, RefusedWithTheConversionMessage)
{
    const std::string& text = GetParam();
    try {
        const int value = StrToInt(text);
        ADD_FAILURE() << "accepted as " << value;
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
}

const std::string BadInts[] = {
    "",
    " ",
    "+",
    "-",
    "2147483648",
    "-2147483649",
    "99999999999999999999",
    "-99999999999999999999999999",
    "1.0",
    "1e3",
    "0x10",
    "$10",
    "12a",
    "1 2",
    "- 1",
    "--1",
    "\xEF\xBC\x91",
};

INSTANTIATE_TEST_SUITE_P(Texts, StrToIntBadTest, ::testing::ValuesIn(BadInts));

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

// A converted value shows the digits of the typed one and two more; the products below are the
// typed numbers times the published exact factors (0.3048 m per foot, 1.609344 km per mile,
// 745.69987158227022 W per horsepower), worked in decimal by hand.
TEST(ConvertedNumberText, TypedDigitsAndTwoMore)
{
    struct Case {
        const char* Typed;
        double Factor;
        const char* Shown;
    };
    constexpr std::array cases = {
        Case{"575", 0.3048, "175.26"},               // 175.26 exactly, not 175.26000000000002
        Case{"800", 0.3048, "243.84"},               // 243.84
        Case{"120", 0.74569987158227022, "89.484"},  // 89.4839845898724264
        Case{"200", 1.609344, "321.87"},             // 321.8688
        Case{"7500", 0.3048, "2286"},                // 2286.0000
        Case{"165.5", 1.609344, "266.346"},          // 266.346432
        Case{"0.1", 0.74569987158227022, "0.0746"},  // 0.074569987...
        Case{"1e3", 0.3048, "305"},                  // 304.8
        Case{"99.99", 0.74569987158227022, "74.5625"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertedNumberText(StrToFloat(c.Typed) * c.Factor, c.Typed), c.Shown) << c.Typed;
    EXPECT_EQ(ConvertedNumberText(1.5 * 0.3048, "1,5", ","), "0,4572");
}

TEST(ConvertedNumberText, SignificantDigitsAndRounding)
{
    struct Digits {
        const char* Text;
        int Count;
    };
    constexpr std::array digits = {
        Digits{"120", 3}, Digits{"0.050", 2}, Digits{"7500", 4}, Digits{"1e3", 1},    Digits{"-2.50", 3},
        Digits{"0", 1},   Digits{"abc", 0},   Digits{" 08 ", 1}, Digits{"1.5E-2", 2},
    };
    for (const Digits& d : digits)
        EXPECT_EQ(SignificantDigits(d.Text), d.Count) << d.Text;

    struct Rounded {
        double Value;
        int Digits;
        const char* Text;
    };
    constexpr std::array rounded = {
        Rounded{9.96, 2, "10"},         Rounded{1234567, 3, "1230000"},         Rounded{0, 3, "0"},
        Rounded{-0.0001, 1, "-0.0001"}, Rounded{2286.0000000000005, 6, "2286"}, Rounded{0.1 + 0.2, 15, "0.3"},
    };
    for (const Rounded& r : rounded)
        EXPECT_EQ(FormatSignificant(r.Value, r.Digits), r.Text) << r.Value;
}

}  // namespace
}  // namespace tarvex
