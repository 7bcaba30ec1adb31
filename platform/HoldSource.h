#pragma once
// A reason for a run to hold its events, as a pause does: outside the active hours, on battery,
// while another program is full screen. The run acts only while none of its holds applies.
#include <functional>
#include <optional>
#include <string>

namespace kestrova {

class HoldSource {
public:
    virtual ~HoldSource() = default;

    // Whether it holds the run now. Cheap: the source keeps the answer and never blocks to read it.
    virtual bool holding() const = 0;
    // Its words for the tray and the status line while it holds: "on battery".
    virtual std::string name() const = 0;
    // Why it cannot know, while it cannot ("no window manager"); it does not hold meanwhile. Its
    // user tells the person once, when the note appears. Empty while the source can know.
    virtual std::optional<std::string> note() const { return std::nullopt; }

    // Set by its user: called on the event loop's thread whenever holding(), name() or note() may
    // have changed. The source tells of changes only as they come, never by asking again.
    std::function<void()> changed;

protected:
    void tellChanged()
    {
        if (changed)
            changed();
    }
};

} // namespace kestrova
