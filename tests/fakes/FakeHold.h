#pragma once
#include "platform/HoldSource.h"

#include <optional>
#include <string>
#include <utility>

namespace kestrova::test {

// A hold that the test sets and lets go, telling its follower at once as a real one does.
class FakeHold final : public HoldSource {
public:
    explicit FakeHold(std::string name) : m_name(std::move(name)) {}
    bool holding() const override { return m_holding; }
    std::string name() const override { return m_name; }
    std::optional<std::string> note() const override { return m_note; }

    void set(bool holding)
    {
        m_holding = holding;
        tellChanged();
    }
    void setNote(std::optional<std::string> note)
    {
        m_note = std::move(note);
        tellChanged();
    }

private:
    std::string m_name;
    bool m_holding = false;
    std::optional<std::string> m_note;
};

} // namespace kestrova::test
