/*
 * Takes a link's target out of the gathered instruction text.
 */
#include "RtfFields.h"

namespace kestrova::ui::help {

QString FieldInstruction::linkTarget() const
{
    const QString text = m_text.trimmed();
    if (!text.startsWith(u"HYPERLINK", Qt::CaseInsensitive))
        return {};
    // HYPERLINK has 9 letters.
    const QString rest = text.mid(9).trimmed();
    if (rest.startsWith(u'"')) {
        const qsizetype end = rest.indexOf(u'"', 1);
        // For "ab" the closing quote is at 3, so two characters are taken; an unclosed quote takes
        // the rest.
        return end < 0 ? rest.mid(1) : rest.mid(1, end - 1);
    }
    const qsizetype end = rest.indexOf(u' ');
    return end < 0 ? rest : rest.left(end);
}

} // namespace kestrova::ui::help
