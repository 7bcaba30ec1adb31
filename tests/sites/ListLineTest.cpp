#include "sites/ListLine.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

using kestrova::LineFault;
using kestrova::ListLineAddress;

namespace {

struct LineCase {
    const char* line;
    std::variant<std::string, LineFault> taken;
};

} // namespace

TEST(ListLine, OnlyAnHttpOrHttpsAddressWithAHostIsTaken)
{
    constexpr auto kNotWeb = LineFault::NotAWebAddress;
    constexpr auto kControl = LineFault::ControlCharacter;
    const LineCase cases[] = {
        {"https://www.example.org/news/", "https://www.example.org/news/"},
        {"HTTP://Example.COM", "HTTP://Example.COM"},
        {"https://ann:pw@example.com:8443/a?b#c", "https://ann:pw@example.com:8443/a?b#c"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        // Written as in a browser's address bar: no scheme is a web address.
        {"www.example.com", "http://www.example.com"},
        {"www.example.com:8080/a", "http://www.example.com:8080/a"},
        {"localhost:8080/", "http://localhost:8080/"},
        {"javascript:1", "http://javascript:1"}, // a host and a port, as a browser reads it
        // Beyond ASCII and a space in the path: the browser encodes them.
        {"http://b\xC3\xBC" "cher.example/a b", "http://b\xC3\xBC" "cher.example/a b"},
        // Other schemes, whatever their case.
        {"javascript:alert(document.cookie)", kNotWeb},
        {"JavaScript:alert(1)", kNotWeb},
        {"file:///etc/passwd", kNotWeb},
        {"chrome://settings", kNotWeb},
        {"chrome://crash", kNotWeb},
        {"view-source:https://example.com/", kNotWeb},
        {"data:text/html,<script>alert(1)</script>", kNotWeb},
        {"about:blank", kNotWeb},
        {"mailto:ann@example.com", kNotWeb},
        {"ftp://example.com/", kNotWeb},
        {"web+app:thing", kNotWeb},
        {"root:$6$salt$hash:19000:0:99999:7:::", kNotWeb},
        // No host, or one no address has.
        {"http://", kNotWeb},
        {"https:///path", kNotWeb},
        {"http:example.com", kNotWeb},
        {"http://user@/", kNotWeb},
        {"/etc/passwd", kNotWeb},
        {"//example.com/", kNotWeb},
        {"http://exa mple.com/", kNotWeb},
        {"http://a<b.example/", kNotWeb},
        {"http://a.example:99999/", kNotWeb},
        {"http://a.example:80x/", kNotWeb},
        {"http://[::1/", kNotWeb},
        {"two words", kNotWeb},
        // Characters that are no text: C0, DEL and C1, here as UTF-8.
        {"http://a.example/\x1b[2J", kControl},
        {"http://a.example/\x7f", kControl},
        {"http://a.example/a\tb", kControl},
        {"http://a.example/\xC2\x9B" "2J", kControl},
        {"javascript:\x01", kControl},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListLineAddress(c.line), c.taken) << c.line;
}
