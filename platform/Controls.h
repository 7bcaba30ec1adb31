#pragma once
#include <string>
#include <string_view>

namespace kestrova {

// The settings as the windows hold them right now, reached by control name
// ("txtTimeIntervalWeb", "chkMouseClick", ...).
class Controls {
public:
    virtual ~Controls() = default;
    virtual std::string text(std::string_view name) = 0;
    // Raises the box's change notification before it returns when the text changes.
    virtual void setText(std::string_view name, std::string_view text) = 0;
    // 0 unchecked, 1 checked, also while disabled.
    virtual int check(std::string_view name) = 0;
    virtual void setEnabled(std::string_view name, bool enabled) = 0;
    // A run skipped an event because this box's text could not be used.
    virtual void reportUnusable(std::string_view name, std::string_view why) = 0;
};

} // namespace kestrova
