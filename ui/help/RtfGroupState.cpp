/*
 * Translates format words into changes to the state passed in. The two functions keep nothing
 * themselves and report whether they knew the word, so a caller can try one after the other.
 * Values are limited here where later code relies on a range, and stored as read where the later
 * lookup checks them.
 */
#include "RtfGroupState.h"

#include <algorithm>

namespace kestrova::ui::help {

bool ApplyCharWord(CharProps& chars, std::string_view word, bool hasParameter, std::int32_t parameter)
{
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParameter || parameter != 0;
    if (word == "plain")
        chars = CharProps{};
    else if (word == "b")
        chars.bold = on;
    else if (word == "i")
        chars.italic = on;
    else if (word == "strike" || word == "striked")
        chars.strike = on;
    else if (word == "ulnone")
        chars.underline = false;
    else if (word.starts_with("ul") && word != "ulc")
        chars.underline = on;
    else if (word == "v")
        chars.hidden = on;
    else if (word == "fs")
        chars.halfPoints = hasParameter ? std::clamp(parameter, 2, 2000) : 24;
    else if (word == "cf")
        chars.color = parameter;
    else if (word == "highlight" || word == "cb" || word == "chcbpat")
        chars.highlight = parameter;
    else if (word == "f")
        chars.font = parameter;
    else if (word == "super")
        chars.script = 1;
    else if (word == "sub")
        chars.script = -1;
    else if (word == "nosupersub")
        chars.script = 0;
    else
        return false;
    return true;
}

// Spacing before and after is raised to at least 0, while \fi may stay negative for a hanging
// indent. The level from \ilvl must stay within 0 to kMaxListLevel because DocumentLists::place
// uses it as an array index: \ilvl12 becomes 8.
bool ApplyParaWord(ParaProps& para, std::string_view word, bool hasParameter, std::int32_t parameter)
{
    // Indents beyond two feet are damage, not layout.
    const int twips = std::clamp(parameter, -31680, 31680);
    // The reset clears the list number and level too, so a paragraph after \pard needs \ls or a
    // marker to be a list item.
    if (word == "pard")
        para = ParaProps{};
    else if (word == "ql")
        para.align = Qt::AlignLeft;
    else if (word == "qc")
        para.align = Qt::AlignHCenter;
    else if (word == "qr")
        para.align = Qt::AlignRight;
    else if (word == "qj" || word == "qd")
        para.align = Qt::AlignJustify;
    else if (word == "li" || word == "lin")
        para.left = twips;
    else if (word == "ri" || word == "rin")
        para.right = twips;
    else if (word == "fi")
        para.firstLine = twips;
    else if (word == "sb")
        para.before = std::max(twips, 0);
    else if (word == "sa")
        para.after = std::max(twips, 0);
    else if (word == "outlinelevel")
        para.outlineLevel = hasParameter ? parameter : -1;
    else if (word == "ilvl")
        para.listLevel = std::clamp(parameter, 0, kMaxListLevel);
    else if (word == "ls")
        para.listId = parameter;
    else
        return false;
    return true;
}

} // namespace kestrova::ui::help
