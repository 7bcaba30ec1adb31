#include "Conversions.h"

#include "platform/Failure.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace kestrova {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the grammar by hand so that from_chars never sees anything it would read differently
// (it takes "inf", "nan" and hex forms, and no leading '+').
std::optional<double> ParseNumber(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    std::string_view body = text.substr(begin, end - begin);

    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < body.size() && IsDigit(body[i]))
        ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < body.size() && (body[j] == '+' || body[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < body.size() && IsDigit(body[j]))
            ++j, ++expDigits;
        if (expDigits == 0)
            return std::nullopt;
        i = j;
    }
    if (i != body.size())
        return std::nullopt;

    double value = 0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // A huge exponent; a tiny one is read as 0 by the caller's range check anyway.
        value = std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

[[noreturn]] void Fail(std::string_view text, std::string_view why) { throw UnusableNumber(text, why); }

double ReadNumber(std::string_view text)
{
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        Fail(text, "is empty");
    const auto value = ParseNumber(text);
    if (!value)
        Fail(text, "is not a number");
    return *value;
}

template <typename Int>
Int ToWhole(std::string_view text)
{
    const double value = ReadNumber(text);
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const double rounded = std::nearbyint(value);
    if (rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        Fail(text, "is too large");
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()))
        Fail(text, "is too small");
    return static_cast<Int>(rounded);
}

} // namespace

// Read alone, a text is called a value; the catalogue's readers give it the box's name instead.
UnusableNumber::UnusableNumber(std::string_view text, std::string_view why)
    : Failure("Value: \"" + std::string(text) + "\" " + std::string(why)), m_why(why)
{
}

std::int32_t TextToLong(std::string_view text) { return ToWhole<std::int32_t>(text); }

std::int16_t TextToInteger(std::string_view text) { return ToWhole<std::int16_t>(text); }

float TextToSingle(std::string_view text)
{
    const double value = ReadNumber(text);
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(text, value > 0 ? "is too large" : "is too small");
    return static_cast<float>(value);
}

double TextToDouble(std::string_view text)
{
    const double value = ReadNumber(text);
    if (std::isinf(value))
        Fail(text, value > 0 ? "is too large" : "is too small");
    return value;
}

} // namespace kestrova
