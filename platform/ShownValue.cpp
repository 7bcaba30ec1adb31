#include "ShownValue.h"

#include <cstdio>

namespace kestrova {

std::string ShownValue(std::string_view value, std::size_t most)
{
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        const bool continues = (byte & 0xC0u) == 0x80u; // a later byte of one UTF-8 character
        if (!continues && characters++ == most)
            return shown + "\xE2\x80\xA6";
        if (byte < 0x20 || byte == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        } else {
            shown += value[i];
        }
    }
    return shown;
}

} // namespace kestrova
