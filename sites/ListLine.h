#pragma once
// What one line of a list file stands for: the web address a browser is sent to, or why the line
// is not used. Only web addresses reach the browser: a list line that named a script, a file, the
// browser's own pages or another program's scheme would be opened as readily as a web site.
#include <string>
#include <string_view>
#include <variant>

namespace kestrova {

enum class LineFault {
    ControlCharacter, // a character that is no text (a NUL, an escape, a tab inside the line)
    NotAWebAddress,   // not http or https with a host
};

// The address for a non-blank line, trimmed already: the line itself when it is an http or https
// address with a host, or with "http://" in front when it names no scheme, as a browser's address
// bar reads "www.example.com" or "localhost:8080".
std::variant<std::string, LineFault> ListLineAddress(std::string_view line);

} // namespace kestrova
