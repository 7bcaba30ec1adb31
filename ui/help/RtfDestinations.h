#pragma once
// The control words that start a destination: a group whose text is not (or not only) the
// document's text, such as the font table, a field's instruction or a list's marker.
#include <string_view>

namespace kestrova::ui::help {

enum class DestinationWord {
    None,             // the word starts no destination
    Hidden,           // never shown: document information, styles, pictures, headers, notes...
    FontTable,        // \fonttbl
    ColorTable,       // \colortbl
    FieldInstruction, // \fldinst: what a field does, such as HYPERLINK "https://..."
    FieldResult,      // \fldrslt: the text a field shows
    ListMarker,       // \pntext, \listtext: the marker a list item shows
    ListNumbering,    // \pn: how a list is numbered
};

DestinationWord DestinationOf(std::string_view word);

} // namespace kestrova::ui::help
