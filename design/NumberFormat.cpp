#include "NumberFormat.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Number <-> text conversions of the design core. Everything here is locale-free: the decimal
// separator is whatever text the caller passes ("." when it passes an empty one, so a number
// never loses the boundary between its whole and fractional parts), and parsing goes through
// std::from_chars, never strtod, whose result depends on the process locale.
//
// Both formatters work on the value as its 15 significant decimal digits, rounded halves away
// from zero from the double's exact binary value. That is the precision a double holds
// reliably and the one FloatToStr shows, so a picture rounds the number the user would read
// elsewhere: 1.005 (stored as 1.00499999999999989...) shows as "1.01" under "0.00", just as
// FloatToStr shows it as "1.005". Rounding the exact binary value instead would print "1.00",
// and scaling by a power of ten and adding 0.5 fails both ways (0.285 * 100 = 28.4999...).

namespace tarvex {
namespace {

constexpr int SignificantDigits = 15;

// More fractional places than a double can carry only cost work and show noise; a picture may
// ask for any number of them, but digits past this many after the point are not shown.
constexpr int MaxFractionPlaces = 18;

// A non-negative value as 0.d1d2d3... x 10^pointPos. `digits` carries neither leading nor
// trailing zeros, so zero is the empty string.
struct Decimal {
    std::string digits;
    int pointPos = 0;

    bool IsZero() const { return digits.empty(); }
};

void TrimTrailingZeros(Decimal& d)
{
    const auto last = d.digits.find_last_not_of('0');
    d.digits.erase(last == std::string::npos ? 0 : last + 1);
}

// Drops every digit from index `keep` on, rounding the dropped part halves away from zero.
// Because the dropped digits are exact, "at least half" is simply "the first of them >= 5".
void RoundAtDigit(Decimal& d, long long keep)
{
    if (keep >= static_cast<long long>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            // 0.999... carried into a new leading digit (this also covers keep == 0).
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    TrimTrailingZeros(d);
}

// `magnitude` must be finite and not negative.
Decimal ToDecimal15(double magnitude)
{
    Decimal d;
    if (magnitude == 0)
        return d;
    // 800 digits hold the exact expansion of any double (the longest has 767 significant
    // digits), so the rounding below sees the true value, not one already rounded.
    char buf[1024];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 800);
    const std::string_view text(buf, res.ec == std::errc{} ? static_cast<std::size_t>(res.ptr - buf) : 0);
    const auto ePos = text.find('e');
    if (ePos == std::string_view::npos)
        return d;
    for (const char c : text.substr(0, ePos))
        if (c >= '0' && c <= '9')
            d.digits.push_back(c);
    int exponent = 0;
    const char* expBegin = text.data() + ePos + 1;
    if (*expBegin == '+')
        ++expBegin;
    std::from_chars(expBegin, text.data() + text.size(), exponent);
    d.pointPos = exponent + 1;
    TrimTrailingZeros(d);
    RoundAtDigit(d, SignificantDigits);
    return d;
}

std::string_view SeparatorOrPoint(std::string_view sep) { return sep.empty() ? std::string_view(".") : sep; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsDigitPlaceholder(char c) { return c == '0' || c == '#'; }

// Walks a picture: visit(index, c, quoted) for every character but the quote marks themselves.
// Text between a pair of '"' or '\'' marks is quoted; an unclosed quote runs to the end.
template <class Visit>
void ScanPicture(std::string_view picture, Visit visit)
{
    char quote = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (quote != 0 && c == quote)
            quote = 0;
        else if (quote == 0 && IsQuote(c))
            quote = c;
        else
            visit(i, c, quote != 0);
    }
}

// Splits at the unquoted semicolons. A quote that is never closed runs to the end of the
// picture, semicolons included. Text after a third section is ignored.
std::vector<std::string_view> SplitSections(std::string_view picture)
{
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    ScanPicture(picture, [&](std::size_t i, char c, bool quoted) {
        if (quoted || c != ';' || sections.size() == 3)
            return;
        sections.push_back(picture.substr(start, i - start));
        start = i + 1;
    });
    if (sections.size() < 3)
        sections.push_back(picture.substr(start));
    return sections;
}

// What one picture section asks for. Only the first unquoted '.' is the decimal point.
struct SectionLayout {
    int intPlaceholders = 0;  // '0' and '#' before the point
    int minIntDigits = 0;     // placeholders from the first '0' before the point onwards
    bool hasPoint = false;
    int fractionPlaces = 0;  // placeholders after the point, capped at MaxFractionPlaces
    int minFractionDigits = 0;
};

SectionLayout Analyse(std::string_view section)
{
    SectionLayout layout;
    int firstIntZero = -1;
    int fractionPlaceholders = 0;
    ScanPicture(section, [&](std::size_t, char c, bool quoted) {
        if (quoted)
            return;
        if (c == '.') {
            layout.hasPoint = true;
        } else if (IsDigitPlaceholder(c)) {
            if (!layout.hasPoint) {
                if (c == '0' && firstIntZero < 0)
                    firstIntZero = layout.intPlaceholders;
                ++layout.intPlaceholders;
            } else {
                ++fractionPlaceholders;
                if (c == '0')
                    layout.minFractionDigits = fractionPlaceholders;
            }
        }
    });
    if (firstIntZero >= 0)
        layout.minIntDigits = layout.intPlaceholders - firstIntZero;
    layout.fractionPlaces = std::min(fractionPlaceholders, MaxFractionPlaces);
    layout.minFractionDigits = std::min(layout.minFractionDigits, MaxFractionPlaces);
    return layout;
}

// Formats `magnitude` (finite, not negative) with one section. `negative` adds a leading '-'
// unless the value rounds to zero, so a one-section picture never shows "-0".
// A section without a digit placeholder is plain text, shown as it stands with no sign: that is
// how a zero section reads "nil" or "-". Only when it leaves nothing at all (the section "''")
// does it show "0", so that a field is never blank.
std::string FormatSection(std::string_view section, double magnitude, bool negative, std::string_view sep)
{
    const SectionLayout layout = Analyse(section);
    if (layout.intPlaceholders == 0 && layout.fractionPlaces == 0) {
        std::string text;
        ScanPicture(section, [&](std::size_t, char c, bool quoted) {
            if (quoted || c != '.')
                text.push_back(c);
        });
        return text.empty() ? "0" : text;
    }

    Decimal d = ToDecimal15(magnitude);
    RoundAtDigit(d, static_cast<long long>(d.pointPos) + layout.fractionPlaces);
    const long long len = static_cast<long long>(d.digits.size());

    // Integer digits without leading zeros, then padded to what the '0' placeholders demand.
    std::string intDigits;
    if (!d.IsZero() && d.pointPos > 0) {
        intDigits = d.digits.substr(0, static_cast<std::size_t>(std::min<long long>(d.pointPos, len)));
        if (d.pointPos > len)
            intDigits.append(static_cast<std::size_t>(d.pointPos - len), '0');
    }
    if (static_cast<int>(intDigits.size()) < layout.minIntDigits)
        intDigits.insert(0, static_cast<std::size_t>(layout.minIntDigits) - intDigits.size(), '0');

    std::string fraction;
    int shownFraction = layout.minFractionDigits;
    for (int i = 0; i < layout.fractionPlaces; ++i) {
        const long long idx = static_cast<long long>(d.pointPos) + i;
        const char digit = (!d.IsZero() && idx >= 0 && idx < len) ? d.digits[static_cast<std::size_t>(idx)] : '0';
        fraction.push_back(digit);
        if (digit != '0')
            shownFraction = std::max(shownFraction, i + 1);
    }

    // A field is never blank: a number with no digit to show (0.01 under "###.#") reads "0".
    if (intDigits.empty() && shownFraction == 0)
        intDigits.assign(1, '0');

    std::string out;
    if (negative && !d.IsZero())
        out.push_back('-');

    // Integer digits fill the placeholders from the right; those that do not fit all go to the
    // leftmost one. Without integer placeholders (".##") they stand just before the point.
    const int n = static_cast<int>(intDigits.size());
    const int offset = layout.intPlaceholders - n;
    int intIndex = 0;
    int fractionIndex = 0;
    bool pointSeen = false;
    ScanPicture(section, [&](std::size_t, char c, bool quoted) {
        if (quoted) {
            out.push_back(c);
        } else if (c == '.') {
            if (!pointSeen) {
                pointSeen = true;
                if (layout.intPlaceholders == 0)
                    out += intDigits;
                if (shownFraction > 0)
                    out += sep;
            }
            // A later '.' is not a second point and has no digit to mark, so it is dropped.
        } else if (IsDigitPlaceholder(c)) {
            if (!pointSeen) {
                const int idx = intIndex - offset;
                if (intIndex == 0 && offset < 0)
                    out.append(intDigits, 0, static_cast<std::size_t>(idx + 1));
                else if (idx >= 0)
                    out.push_back(intDigits[static_cast<std::size_t>(idx)]);
                ++intIndex;
            } else {
                if (fractionIndex < shownFraction)
                    out.push_back(fraction[static_cast<std::size_t>(fractionIndex)]);
                ++fractionIndex;
            }
        } else {
            out.push_back(c);
        }
    });
    return out;
}

// NaN and the infinities have no digits to put into a picture; both formatters spell them out.
bool FormatNonFinite(double value, std::string& out)
{
    if (std::isnan(value))
        out = "NAN";
    else if (std::isinf(value))
        out = value < 0 ? "-INF" : "INF";
    else
        return false;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t CountDigits(std::string_view text, std::size_t pos)
{
    std::size_t n = 0;
    while (pos + n < text.size() && IsAsciiDigit(text[pos + n]))
        ++n;
    return n;
}

// The message quotes the text only up to an embedded NUL: what() is a C string, and a NUL inside
// it would cut off the rest of the message wherever it is shown.
std::string QuotedForMessage(std::string_view text)
{
    std::string quoted(1, '\'');
    quoted.append(text.substr(0, text.find('\0')));
    quoted += '\'';
    return quoted;
}

[[noreturn]] void ThrowNotFloat(std::string_view text)
{
    throw ConvertError(QuotedForMessage(text) + " is not a valid floating point value");
}

// Nearer zero than the smallest subnormal: the text is a number, but the nearest double is 0,
// and taking 0 for a non-zero entry without a word would change what the user asked for.
[[noreturn]] void ThrowTooCloseToZero(std::string_view text)
{
    throw ConvertError(QuotedForMessage(text) + " is too close to zero: the smallest floating point value is 4.9E-324");
}

[[noreturn]] void ThrowNotInt(std::string_view text)
{
    throw ConvertError(QuotedForMessage(text) + " is not a valid integer value");
}

}  // namespace

// Section choice: zero (exactly, -0 included) takes the third section when it is there and not
// empty; a negative value takes a non-empty second section and shows its magnitude, otherwise
// the first section with a '-'. A selected section that is empty (the picture "", or ";#")
// falls back to FloatToStr's general format rather than showing nothing.
std::string FormatFloat(std::string_view picture, double value, std::string_view decimalSeparator)
{
    std::string out;
    if (FormatNonFinite(value, out))
        return out;
    const std::string_view sep = SeparatorOrPoint(decimalSeparator);
    const auto sections = SplitSections(picture);

    std::string_view section = sections[0];
    bool withMinus = false;
    if (value == 0) {
        if (sections.size() >= 3 && !sections[2].empty())
            section = sections[2];
        value = 0;  // drop the sign of -0
    } else if (value < 0) {
        if (sections.size() >= 2 && !sections[1].empty())
            section = sections[1];
        else
            withMinus = true;
    }
    if (section.empty())
        return FloatToStr(value, sep);
    return FormatSection(section, std::fabs(value), withMinus, sep);
}

// Fixed notation for decimal exponents -5 to 14 (judged after rounding to 15 digits, so
// 0.0000099999999999999999 counts as 0.00001), scientific outside it: below 0.00001 a fixed
// text would lose digits to leading zeros, and from 1E15 on the 15 digits no longer reach the
// units.
std::string FixedText(double value, int decimals)
{
    char buffer[400];  // a double's 309 integer digits and the decimals asked
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 40), value);
    return buffer;
}

std::string FloatToStr(double value, std::string_view decimalSeparator)
{
    std::string out;
    if (FormatNonFinite(value, out))
        return out;
    if (value == 0)
        return "0";
    const std::string_view sep = SeparatorOrPoint(decimalSeparator);
    const Decimal d = ToDecimal15(std::fabs(value));
    const int len = static_cast<int>(d.digits.size());
    const int exponent = d.pointPos - 1;

    if (value < 0)
        out.push_back('-');
    if (exponent >= -5 && exponent < 15) {
        if (d.pointPos > 0) {
            out.append(d.digits, 0, static_cast<std::size_t>(std::min(d.pointPos, len)));
            if (d.pointPos >= len)
                return out.append(static_cast<std::size_t>(d.pointPos - len), '0');
            out += sep;
            out.append(d.digits, static_cast<std::size_t>(d.pointPos));
        } else {
            out += '0';
            out += sep;
            out.append(static_cast<std::size_t>(-d.pointPos), '0');
            out += d.digits;
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (len > 1) {
        out += sep;
        out.append(d.digits, 1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

// The grammar is checked here and the digits are handed to std::from_chars in a normalised
// form, so neither the locale nor from_chars's own extensions (hexadecimal, "inf", "nan") can
// widen what is accepted. Values a double cannot hold are refused, not clamped: an overflow
// would become infinity, and an underflow would turn a non-zero entry into 0 without the user
// noticing. A subnormal is a double like any other, only with fewer significant bits; it is
// taken as the nearest double, and the range checks after the conversion decide about it.
double StrToFloat(std::string_view text, std::string_view decimalSeparator)
{
    const std::string_view sep = SeparatorOrPoint(decimalSeparator);
    const std::string_view s = TrimBlanks(text);
    std::size_t pos = 0;

    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    const std::size_t intBegin = pos;
    const std::size_t intCount = CountDigits(s, pos);
    pos += intCount;
    std::size_t fracBegin = pos;
    std::size_t fracCount = 0;
    if (s.substr(pos, sep.size()) == sep) {
        pos += sep.size();
        fracBegin = pos;
        fracCount = CountDigits(s, pos);
        pos += fracCount;
    }
    if (intCount + fracCount == 0)
        ThrowNotFloat(text);

    // The exponent saturates: anything this large is out of range whatever the digits are,
    // and the digit count of the text cannot bring it back (it is checked against 400 below).
    constexpr long long ExponentLimit = 1'000'000'000'000LL;
    long long exponent = 0;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        bool expNegative = false;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            expNegative = s[pos] == '-';
            ++pos;
        }
        const std::size_t expCount = CountDigits(s, pos);
        if (expCount == 0)
            ThrowNotFloat(text);
        for (std::size_t i = 0; i < expCount; ++i)
            exponent = std::min(ExponentLimit, exponent * 10 + (s[pos + i] - '0'));
        pos += expCount;
        if (expNegative)
            exponent = -exponent;
    }
    if (pos != s.size())
        ThrowNotFloat(text);

    std::string digits;
    digits.reserve(intCount + fracCount);
    digits.append(s.substr(intBegin, intCount));
    digits.append(s.substr(fracBegin, fracCount));
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return negative ? -0.0 : 0.0;
    const auto last = digits.find_last_not_of('0');

    // value = 0.<significant digits> x 10^pointPos
    const long long pointPos = exponent + static_cast<long long>(intCount) - static_cast<long long>(first);
    if (pointPos > 400)
        ThrowNotFloat(text);
    if (pointPos < -400)
        ThrowTooCloseToZero(text);

    std::string normalised = "0.";
    normalised.append(digits, first, last - first + 1);
    normalised += 'e';
    normalised += std::to_string(pointPos);
    double result = 0;
    const auto res = std::from_chars(normalised.data(), normalised.data() + normalised.size(), result);
    if (res.ec == std::errc::result_out_of_range && pointPos < 0)
        ThrowTooCloseToZero(text);
    if (res.ec != std::errc{} || res.ptr != normalised.data() + normalised.size())
        ThrowNotFloat(text);
    if (!std::isfinite(result))
        ThrowNotFloat(text);
    if (result == 0)
        ThrowTooCloseToZero(text);
    return negative ? -result : result;
}

int StrToInt(std::string_view text)
{
    const std::string_view s = TrimBlanks(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    const std::size_t count = CountDigits(s, pos);
    if (count == 0 || pos + count != s.size())
        ThrowNotInt(text);
    // Accumulated as a magnitude with room for -2147483648, stopping as soon as it is too big.
    constexpr long long Limit = 2147483648LL;
    long long magnitude = 0;
    for (std::size_t i = pos; i < s.size(); ++i) {
        magnitude = magnitude * 10 + (s[i] - '0');
        if (magnitude > Limit)
            ThrowNotInt(text);
    }
    if (!negative && magnitude == Limit)
        ThrowNotInt(text);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int SignificantDigits(std::string_view text, std::string_view decimalSeparator)
{
    // Every digit from the first non-zero one counts, trailing zeros too: "7500" says four.
    int digits = 0;
    bool started = false;
    bool anyDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'e' || c == 'E')
            break;
        if (!decimalSeparator.empty() && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
            i += decimalSeparator.size() - 1;
            continue;
        }
        if (c < '0' || c > '9')
            continue;
        anyDigit = true;
        started = started || c != '0';
        if (started)
            ++digits;
    }
    return started ? digits : anyDigit ? 1 : 0;
}

std::string FormatSignificant(double value, int digits, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return ExactNumber(value);
    digits = std::clamp(digits, 1, 15);
    // Rounded in scientific form first: its exponent is that of the rounded value (9.96 to two
    // digits is 10, not 9.9).
    std::array<char, 64> buffer{};
    std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, digits - 1);
    if (written.ec != std::errc())
        return ExactNumber(value);
    // Read back with from_chars, which no locale's decimal comma can upset.
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    double rounded = 0;
    int exponent = 0;
    std::from_chars(scientific.data(), scientific.data() + scientific.size(), rounded);
    const std::string_view exponentText = scientific.substr(scientific.find('e') + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    const int decimals = std::max(0, digits - 1 - exponent);
    written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return ExactNumber(value);
    std::string text(buffer.data(), written.ptr);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

std::string ConvertedNumberText(double converted, std::string_view typed, std::string_view decimalSeparator)
{
    return FormatSignificant(converted, tarvex::SignificantDigits(typed, decimalSeparator) + 2, decimalSeparator);
}

std::string ExactNumber(double value)
{
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("nan");
}

}  // namespace tarvex
