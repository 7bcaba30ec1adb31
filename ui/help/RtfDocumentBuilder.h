#pragma once
#include <string_view>

class QTextDocument;

namespace kestrova::ui::help {

// Adds what RTF bytes show to `document`, at its end: text with its character formats, paragraphs
// with theirs, lists and links. Tables of fonts and colours, fields and the characters that stand
// in for a Unicode one are read here; whatever cannot be shown is left out.
void BuildDocument(std::string_view rtf, QTextDocument& document);

} // namespace kestrova::ui::help
