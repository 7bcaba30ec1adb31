#include "StandardError.h"

#include <cstdio>

namespace kestrova {

std::string TerminalLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            line.push_back(' ');
            continue;
        }
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                        && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c1 ? static_cast<unsigned char>(text[++i]) : c);
            line.append(escape);
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    return line;
}

std::string StandardErrorLine(std::string_view text)
{
    while (text.ends_with('\n') || text.ends_with('\r'))
        text.remove_suffix(1);
    if (text.starts_with(kStandardErrorPrefix))
        text.remove_prefix(kStandardErrorPrefix.size());
    std::string line(kStandardErrorPrefix);
    line += TerminalLine(text);
    line.push_back('\n');
    return line;
}

void SayOnStandardError(std::string_view text)
{
    std::fputs(StandardErrorLine(text).c_str(), stderr);
    std::fflush(stderr);
}

} // namespace kestrova
