/*
 * Sorts control words into the kinds of destination the reader treats differently. The match is on
 * the whole word and is case-sensitive, and the lookup keeps no state. Whether an unknown word
 * hides its group is left to the caller.
 */
#include "RtfDestinations.h"

#include <algorithm>
#include <array>

namespace kestrova::ui::help {

DestinationWord DestinationOf(std::string_view word)
{
    // What these hold is never part of the shown text: document information, styles, pictures,
    // headers and footers, notes, the lists' own definitions, embedded data.
    static constexpr std::array<std::string_view, 46> kHidden{
        "info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "objdata", "themedata", "colorschememapping", "datastore",
        "latentstyles", "listtable", "listoverridetable", "rsidtbl", "revtbl", "filetbl", "generator",
        "xmlnstbl", "mmathPr", "userprops", "docvar", "pntxta", "pntxtb", "bkmkstart", "bkmkend", "xe",
        "tc", "txe", "rxe", "annotation", "atnid", "atnauthor", "template", "nonshppict", "shpinst", "sp",
        "fldtype", "comment", "operator", "title"};
    // The array size must equal the number of names: a larger size would leave empty views at the
    // end, and an empty word would then count as hidden.
    if (std::find(kHidden.begin(), kHidden.end(), word) != kHidden.end())
        return DestinationWord::Hidden;
    if (word == "fonttbl")
        return DestinationWord::FontTable;
    if (word == "colortbl")
        return DestinationWord::ColorTable;
    if (word == "fldinst")
        return DestinationWord::FieldInstruction;
    if (word == "fldrslt")
        return DestinationWord::FieldResult;
    if (word == "pntext" || word == "listtext")
        return DestinationWord::ListMarker;
    if (word == "pn")
        return DestinationWord::ListNumbering;
    // The caller tries the word as a format next, unless \* came before it.
    return DestinationWord::None;
}

} // namespace kestrova::ui::help
