#pragma once
#include <QString>

namespace kestrova::ui {

// `text` with a word joiner between each two of its characters, so that a word-wrapped label never
// breaks it, as it would an option or a URL's form at its dashes and punctuation.
inline QString Unbroken(const QString& text)
{
    QString joined;
    for (const QChar c : text) {
        if (!joined.isEmpty())
            joined += QChar(0x2060);
        joined += c;
    }
    return joined;
}

} // namespace kestrova::ui
