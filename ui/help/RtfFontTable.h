#pragma once
// The document's font table (\fonttbl): each font's name, its family and the code page its
// \fcharset stands for; and the default font (\deff).
#include <QFont>
#include <QString>

#include <cstdint>
#include <map>
#include <string_view>

namespace kestrova::ui::help {

struct RtfFont {
    QString name;
    int codePage = 0; // 0: the document's own code page
    QFont::StyleHint hint = QFont::AnyStyle;
};

class FontTable {
public:
    // A word inside the table: \f starts an entry, \fcharset and the family words describe it.
    void applyWord(std::string_view word, std::int32_t parameter);
    // Text inside the table: the entry's name, ended by a semicolon.
    void addText(const QString& text);

    void setDefaultFont(int font) { m_defaultFont = font; }
    // The font a group uses: its own \f, or the default font when it has none (-1).
    const RtfFont* find(int font) const;

private:
    int m_defaultFont = 0;
    std::map<int, RtfFont> m_fonts;
    int m_entry = 0;
    QString m_name;
};

} // namespace kestrova::ui::help
