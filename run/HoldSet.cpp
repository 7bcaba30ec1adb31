#include "HoldSet.h"

#include <utility>

namespace kestrova {

void HoldSet::follow(std::vector<HoldSource*> sources)
{
    release();
    m_sources = std::move(sources);
    for (HoldSource* source : m_sources)
        source->changed = [this] { m_changed(); };
}

void HoldSet::release()
{
    for (HoldSource* source : m_sources)
        source->changed = nullptr;
    m_sources.clear();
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
    std::set<std::string> now;
    std::vector<std::string> fresh;
    for (const HoldSource* source : m_sources) {
        const auto note = source->note();
        if (note && now.insert(*note).second && !m_noted.contains(*note))
            fresh.push_back(*note);
    }
    m_noted = std::move(now);
    return fresh;
}

} // namespace kestrova
