#pragma once
// Which link of a page a person could follow, and one of them drawn at random: links of the same
// site only, none that leaves the page's window, downloads, runs a script, or signs the person out.
#include "WebAddress.h"
#include "platform/Browser.h"
#include "platform/Dice.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

enum class LinkVerdict {
    Followable,
    ScriptOrMessage,   // a javascript:, mailto:, tel: or data: address, as written or resolved
    NotAWebAddress,    // not an absolute http or https address, or unreadable
    OtherOrigin,
    SamePage,          // equal to the page's address up to the '#'
    Hidden,            // not visible, or a box under a pixel wide or high
    OutOfReach,        // not a pixel of it across the viewport: scrolling up or down never shows it
    Covered,           // in the viewport, and another element lies over every point a press could take
    Download,
    NewWindow,         // a target other than empty or _self
    WayOut,            // names a sign-out or a destructive step
};

const char* VerdictText(LinkVerdict verdict);

// The first rule, in the order of the verdicts above, that rules the link out. `viewportWidth` is
// the viewport's width in CSS pixels.
LinkVerdict JudgeLink(const WebAddress& page, double viewportWidth, const PageLink& link);

// One of the followable links, each equally likely, from one roll of the dice; nothing (and no
// roll) when there is none, or when the page's own address cannot be read.
std::optional<PageLink> ChooseLink(std::string_view pageAddress, double viewportWidth,
                                   const std::vector<PageLink>& links, Dice& dice);

} // namespace kestrova
