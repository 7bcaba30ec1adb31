#pragma once
// Fields (\field): of what a field's instruction (\fldinst) says, a HYPERLINK's target is kept,
// so that the field's result (\fldrslt) shows as a link.
#include <QString>

namespace kestrova::ui::help {

class FieldInstruction {
public:
    void begin() { m_text.clear(); }
    void addText(const QString& text) { m_text.append(text); }
    // The target of `HYPERLINK "https://..." \o "tip"` (or one without quotes); empty for any
    // other instruction.
    QString linkTarget() const;

private:
    QString m_text;
};

} // namespace kestrova::ui::help
