#include "HoldSet.h"

#include <utility>

namespace kestrova {

void HoldSet::follow(std::vector<HoldSource*> sources)
{
    release();
    m_sources = std::move(sources);
    m_noted.assign(m_sources.size(), false);
    for (HoldSource* source : m_sources)
        source->changed = [this] { m_changed(); };
}

void HoldSet::release()
{
    for (HoldSource* source : m_sources)
        source->changed = nullptr;
    m_sources.clear();
    m_noted.clear();
}

std::string HoldSet::applying() const
{
    for (const HoldSource* source : m_sources)
        if (source->holding())
            return source->name();
    return {};
}

std::vector<std::string> HoldSet::takeNewNotes()
{
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        const auto note = m_sources[i]->note();
        if (note && !m_noted[i])
            notes.push_back(*note);
        m_noted[i] = note.has_value();
    }
    return notes;
}

} // namespace kestrova
