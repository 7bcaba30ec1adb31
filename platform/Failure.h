#pragma once
// The one failure type of Kestrova.
#include <stdexcept>
#include <string>

namespace kestrova {

// A failed platform call or conversion. `control` names the box whose text could not be used,
// when there is one, so that the window can mark it.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& what, std::string control = {})
        : std::runtime_error(what), m_control(std::move(control)) {}
    const std::string& control() const noexcept { return m_control; }

private:
    std::string m_control;
};

} // namespace kestrova
