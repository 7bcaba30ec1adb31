#pragma once
#include <QByteArray>
#include <QString>

namespace kestrova::ui::help {

// Turns the 8-bit text of a rich-text document into Unicode. Windows-1252 is built in, so a
// document always reads even where the system has no converter for its code page.
class CodePage {
public:
    explicit CodePage(int number = 1252);

    int number() const { return m_number; }
    QString decode(const QByteArray& bytes) const;

    // The Windows code page that an RTF \fcharset stands for; 0 where the charset names none.
    static int forCharset(int charset);

private:
    int m_number;
    QByteArray m_converterName; // empty: the built-in Windows-1252 table
};

} // namespace kestrova::ui::help
