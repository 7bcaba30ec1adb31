#pragma once
// The one failure type of Kestrova, and the signal that the program has ended.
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

// Thrown by window services that end the program by unwinding (the test fakes). It is not a
// std::exception on purpose: no fallback of the engine may catch it and go on.
struct ProgramEnded {};

} // namespace kestrova
