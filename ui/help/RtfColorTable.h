#pragma once
// The document's colour table (\colortbl): entries of \red, \green and \blue, each ended by a
// semicolon. Entry 0, usually left empty, is the automatic colour.
#include <QColor>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrova::ui::help {

class ColorTable {
public:
    // A new table replaces the one before.
    void begin();
    // A word inside the table; other words are ignored.
    void applyWord(std::string_view word, std::int32_t parameter);
    // Text inside the table: each semicolon ends an entry.
    void addText(const QString& text);

    // The colour of entry `index`; invalid for the automatic colour, an entry with no colour
    // words, or an index beyond the table.
    QColor at(int index) const;

private:
    struct Entry {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool set = false;
    };
    std::vector<Entry> m_entries;
    Entry m_entry;
};

} // namespace kestrova::ui::help
