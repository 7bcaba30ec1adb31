#pragma once
// The forms that the values of the browser switches a person may add must have: each check takes
// the text after '=' and says whether it has the form. None takes a control character.
#include <string_view>

namespace kestrova {

// A whole number of at most five digits from `least` to `most`, a '-' allowed when `least` < 0.
bool IsWholeNumber(std::string_view text, int least, int most);
// Two such numbers separated by a comma: "1280,800".
bool IsNumberPair(std::string_view text, int least, int most);
// A number above 0 and at most `most`, with at most four decimals: "1.25".
bool IsScale(std::string_view text, double most);
// A language tag: "de", "pt-BR", "zh-Hant-TW" (or with '_').
bool IsLanguageTag(std::string_view text);
// Language tags separated by commas: "de-DE,de,en".
bool IsLanguageList(std::string_view text);
// Printable ASCII, spaces included, of 1 to `most` characters.
bool IsPrintableText(std::string_view text, std::size_t most);
// A name of letters, digits, '-' and '_', of at most 32: "swiftshader", "egl".
bool IsPlainName(std::string_view text);
// Chromium's proxy rules: "proxy:3128", "socks5://proxy:1080", "http=a:80;https=b:80", "direct://",
// proxies of one rule separated by commas.
bool IsProxyRules(std::string_view text);
// Hosts, patterns and keywords of a proxy bypass list, separated by ';' or ',': "*.example.com;<local>".
bool IsBypassList(std::string_view text);
// An http or https address of printable ASCII with no space.
bool IsHttpUrl(std::string_view text);

} // namespace kestrova
