#pragma once
#include <QByteArray>

class QTextDocument;

namespace kestrova::ui::help {

// Fills `document` from the bytes of a help document, replacing what it held. A document that
// starts with "{\rtf" is read as rich text (the RTF that common word processors write); anything
// else is shown as plain text. Damaged input shows what can be read: nothing in the bytes can make
// this throw, recurse, or build more than one character or paragraph per byte read.
void ReadRichText(const QByteArray& bytes, QTextDocument& document);

} // namespace kestrova::ui::help
