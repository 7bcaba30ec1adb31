/*
 * Collects colour entries while the table is read, then answers lookups by index; text such as
 * ;\red255; gives an unset entry 0 and a red entry 1.
 */
#include "RtfColorTable.h"

#include <algorithm>

namespace kestrova::ui::help {

void ColorTable::begin()
{
    m_entries.clear();
    m_entry = {};
}

void ColorTable::applyWord(std::string_view word, std::int32_t parameter)
{
    const int component = std::clamp(parameter, 0, 255);
    if (word == "red")
        m_entry.red = component;
    else if (word == "green")
        m_entry.green = component;
    else if (word == "blue")
        m_entry.blue = component;
    else
        return;
    // Tells an explicit black, \red0, from an entry without colour words.
    m_entry.set = true;
}

void ColorTable::addText(const QString& text)
{
    for (const QChar c : text) {
        if (c == u';') {
            m_entries.push_back(m_entry);
            m_entry = {};
        }
    }
}

QColor ColorTable::at(int index) const
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index <= 0 || static_cast<std::size_t>(index) >= m_entries.size() || !m_entries[index].set)
        return {};
    const Entry& entry = m_entries[index];
    return QColor(entry.red, entry.green, entry.blue);
}

} // namespace kestrova::ui::help
