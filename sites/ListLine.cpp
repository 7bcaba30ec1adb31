#include "ListLine.h"

#include "WebAddress.h"

#include <cctype>

namespace kestrova {
namespace {

// C0 controls and DEL, and C1 controls as UTF-8 writes them (U+0080 to U+009F). Anything that
// would steer a terminal or split a line when the address is shown.
bool HoldsControlCharacter(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7f)
            return true;
        if (c == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

// Whether the line begins with a scheme, as a browser's address bar tells one: letters, digits,
// '+' and '-' before a colon. A dot before the colon makes it a host name ("www.example.com:8080"),
// and a digit after it a port ("localhost:8080").
bool NamesAScheme(std::string_view line)
{
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(line[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (!std::isalnum(c) && c != '+' && c != '-')
            return false;
    }
    return !(colon + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[colon + 1])));
}

} // namespace

std::variant<std::string, LineFault> ListLineAddress(std::string_view line)
{
    if (HoldsControlCharacter(line))
        return LineFault::ControlCharacter;
    std::string address = NamesAScheme(line) ? std::string(line) : "http://" + std::string(line);
    if (!IsWrittenWebAddress(address))
        return LineFault::NotAWebAddress;
    return address;
}

} // namespace kestrova
