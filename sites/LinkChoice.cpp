/*
 * Picks one link of a page to follow. ChooseLink parses the page's address, has JudgeLink test
 * each link against it and the viewport's width, and draws among those judged followable. The
 * helpers above them each settle one question, working on lower-cased or decoded copies so that
 * spelling does not change the verdict. An unreadable page address or a page without a followable
 * link gives nothing.
 */
#include "LinkChoice.h"

#include "timing/DiceDraws.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace kestrova {
namespace {

// The attribute as a browser reads it: tabs and line ends dropped anywhere, spaces and control
// characters trimmed, so "java\tscript:" is still a script.
std::string AsBrowserReadsIt(std::string_view raw)
{
    std::string text;
    for (char c : raw) {
        if (c != '\t' && c != '\n' && c != '\r')
            text += c;
    }
    // Without the cast, bytes above 0x7F would be negative where char is signed and would be
    // trimmed as blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    // base() turns the reverse position into one past the last kept character. For text that is
    // all blanks, first is the end and last the beginning, so the test below fails before first is
    // dereferenced.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? AsciiLower(std::string_view(&*first, static_cast<std::size_t>(last - first))) : std::string();
}

bool IsScriptOrMessage(std::string_view address)
{
    static constexpr std::array<std::string_view, 4> kSchemes = {"javascript:", "mailto:", "tel:", "data:"};
    const std::string text = AsBrowserReadsIt(address);
    return std::any_of(kSchemes.begin(), kSchemes.end(), [&](std::string_view s) { return text.starts_with(s); });
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%6Cogout" becomes "logout": 6 * 16 + 12 is 108, the letter l. A '%' without two hex digits
// after it is kept as it stands.
std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Words of a way out of an account or of a step that cannot be undone. The underscore spellings
// are in for the web frameworks whose sign-out routes use them.
bool NamesAWayOut(const WebAddress& address)
{
    static constexpr std::array<std::string_view, 8> kWords = {
        "logout", "log-out", "log_out", "signout", "sign-out", "sign_out", "unsubscribe", "delete"};
    // The "?" between the parts keeps a word from forming across the end of the path and the start
    // of the query.
    const std::string text = AsciiLower(PercentDecoded(address.path + "?" + address.query));
    return std::any_of(kWords.begin(), kWords.end(), [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

bool IsShown(const PageLink& link)
{
    // A NaN width or height already fails the comparison with 1.0, but an infinite one passes it
    // and needs the isfinite test.
    const PageBox& b = link.box;
    return link.visible && std::isfinite(b.x) && std::isfinite(b.y) && b.width >= 1.0 && b.height >= 1.0
        && std::isfinite(b.width) && std::isfinite(b.height);
}

bool IsAcrossViewport(const PageBox& box, double viewportWidth)
{
    // Measures the overlap from left to right only. A box at x -50 with width 50.5 leaves 0.5
    // inside the viewport and is refused.
    return std::min(box.x + box.width, viewportWidth) - std::max(box.x, 0.0) >= 1.0;
}

bool OpensInThisWindow(std::string_view target)
{
    return target.empty() || AsciiLower(target) == "_self";
}

} // namespace

const char* VerdictText(LinkVerdict verdict)
{
    switch (verdict) {
    case LinkVerdict::Followable: return "followable";
    case LinkVerdict::ScriptOrMessage: return "a script, mail or phone link";
    case LinkVerdict::NotAWebAddress: return "not a web address";
    case LinkVerdict::OtherOrigin: return "another site";
    case LinkVerdict::SamePage: return "the same page";
    case LinkVerdict::Hidden: return "hidden";
    case LinkVerdict::OutOfReach: return "beside the viewport";
    case LinkVerdict::Covered: return "covered by another element";
    case LinkVerdict::Download: return "a download";
    case LinkVerdict::NewWindow: return "opens another window";
    case LinkVerdict::WayOut: return "a sign-out or destructive step";
    }
    return "unknown";
}

// The first test that fails gives the verdict, so a hidden link to another site is reported as
// OtherOrigin. The address must be parsed before the origin, page and way-out tests, which all
// read it.
LinkVerdict JudgeLink(const WebAddress& page, double viewportWidth, const PageLink& link)
{
    if (IsScriptOrMessage(link.rawHref) || IsScriptOrMessage(link.href))
        return LinkVerdict::ScriptOrMessage;
    const auto address = ParseWebAddress(link.href);
    if (!address)
        return LinkVerdict::NotAWebAddress;
    if (!address->sameOrigin(page))
        return LinkVerdict::OtherOrigin;
    if (address->samePage(page))
        return LinkVerdict::SamePage;
    if (!IsShown(link))
        return LinkVerdict::Hidden;
    if (!IsAcrossViewport(link.box, viewportWidth))
        return LinkVerdict::OutOfReach;
    if (link.hit == LinkHit::Covered)
        return LinkVerdict::Covered;
    if (link.hasDownload)
        return LinkVerdict::Download;
    if (!OpensInThisWindow(link.target))
        return LinkVerdict::NewWindow;
    if (NamesAWayOut(*address))
        return LinkVerdict::WayOut;
    return LinkVerdict::Followable;
}

std::optional<PageLink> ChooseLink(std::string_view pageAddress, double viewportWidth,
                                   const std::vector<PageLink>& links, Dice& dice)
{
    const auto page = ParseWebAddress(pageAddress);
    if (!page)
        return std::nullopt;
    std::vector<const PageLink*> followable;
    for (const PageLink& link : links) {
        if (JudgeLink(*page, viewportWidth, link) == LinkVerdict::Followable)
            followable.push_back(&link);
    }
    if (followable.empty())
        return std::nullopt;
    // The pointers refer to the caller's vector, which must stay unchanged until here; the chosen
    // link is returned as a copy. The check for an empty list has to come first, as no index would
    // be valid.
    return *followable[DrawIndex(dice, followable.size())];
}

} // namespace kestrova
