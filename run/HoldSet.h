#pragma once
// The holds of a run taken together: the run acts only while none of them applies. The set keeps
// itself told of each source's changes and passes them on as one.
#include "platform/HoldSource.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

class HoldSet {
public:
    // `changed` is called on the event loop's thread whenever any source may have changed.
    explicit HoldSet(std::function<void()> changed) : m_changed(std::move(changed)) {}
    ~HoldSet() { release(); }
    HoldSet(const HoldSet&) = delete;
    HoldSet& operator=(const HoldSet&) = delete;

    // Follows these sources from now on in place of the earlier ones, whose `changed` it clears.
    // Each must outlive the set or be replaced before it goes.
    void follow(std::vector<HoldSource*> sources);

    // The name of the first source that holds, in the order given; empty when none does.
    std::string applying() const;
    // The notes that appeared since last asked: each note is told once, when it appears, and again
    // only after it went away and came back; a source that replaces one with the same note (its
    // switch turned off and on) tells nothing new.
    std::vector<std::string> takeNewNotes();

private:
    void release();

    std::function<void()> m_changed;
    std::vector<HoldSource*> m_sources;
    std::set<std::string> m_noted; // the notes handed out that have not gone since
};

} // namespace kestrova
