/*
 * Fills font entries as the table's words and text arrive, with m_entry as the one being
 * described, and looks them up for the reader and the writer.
 */
#include "RtfFontTable.h"

#include "CodePage.h"

namespace kestrova::ui::help {

void FontTable::applyWord(std::string_view word, std::int32_t parameter)
{
    if (word == "f") {
        m_entry = parameter;
        // Drops a name that no semicolon ended.
        m_name.clear();
    } else if (word == "fcharset") {
        // operator[] creates the entry on first use, so charset, family and name may come in any
        // order.
        m_fonts[m_entry].codePage = CodePage::forCharset(parameter);
    } else if (word == "froman") {
        m_fonts[m_entry].hint = QFont::Serif;
    } else if (word == "fswiss") {
        m_fonts[m_entry].hint = QFont::SansSerif;
    } else if (word == "fmodern") {
        m_fonts[m_entry].hint = QFont::TypeWriter;
    }
}

void FontTable::addText(const QString& text)
{
    for (const QChar c : text) {
        if (c == u';') {
            m_fonts[m_entry].name = m_name.trimmed();
            m_name.clear();
        } else {
            m_name.append(c);
        }
    }
}

const RtfFont* FontTable::find(int font) const
{
    // Only a negative number means the default font; an unlisted number gives nullptr.
    const auto it = m_fonts.find(font >= 0 ? font : m_defaultFont);
    return it != m_fonts.end() ? &it->second : nullptr;
}

} // namespace kestrova::ui::help
