#include "StandardError.h"

#include <cstdio>

namespace kestrova {

namespace {

// The length of the character of UTF-8 that begins at `at`, or 0 where none does.
std::size_t Utf8Length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t n = 1; n < length; ++n)
        if ((static_cast<unsigned char>(text[at + n]) & 0xC0) != 0x80)
            return 0;
    return length;
}

void AppendEscape(std::string& line, unsigned char c)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    line.append(escape);
}

} // namespace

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
        if (c < 0x20 || c == 0x7F) {
            AppendEscape(line, c);
            continue;
        }
        const std::size_t length = Utf8Length(text, i);
        // U+0080 to U+009F as UTF-8.
        if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            AppendEscape(line, static_cast<unsigned char>(text[++i]));
            continue;
        }
        if (length > 1) {
            line.append(text.substr(i, length));
            i += length - 1;
            continue;
        }
        // A byte of no character of UTF-8: one of 0x80 to 0x9F is a control of its own to a
        // terminal that reads eight-bit text.
        if (c >= 0x80 && c <= 0x9F) {
            AppendEscape(line, c);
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
