#include "NavigationGuard.h"

#include "platform/ShownValue.h"

#include <algorithm>
#include <utility>

namespace kestrova {

namespace {

constexpr const char* kWindowOpened = "the press opened a window, which was closed";

} // namespace

std::string WithoutFragment(const std::string& address) { return address.substr(0, address.find('#')); }

std::string OriginOf(const std::string& address)
{
    const auto scheme = address.find("://");
    if (scheme == std::string::npos || scheme == 0)
        return {};
    const auto end = address.find_first_of("/?#", scheme + 3);
    std::string authority = address.substr(scheme + 3, end == std::string::npos ? std::string::npos : end - scheme - 3);
    // A user name and password are no part of the origin.
    if (const auto at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    if (authority.empty())
        return {};
    return address.substr(0, scheme + 3) + authority;
}

void NavigationGuard::arm(std::string frame, std::string address)
{
    std::lock_guard lock(m_mutex);
    m_armed = true;
    m_frame = std::move(frame);
    m_address = WithoutFragment(address);
    m_origin = OriginOf(m_address);
    m_letGo.clear();
    m_refusals.clear();
    m_committed.reset();
    m_failed = false;
}

void NavigationGuard::disarm()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
}

bool NavigationGuard::armed() const
{
    std::lock_guard lock(m_mutex);
    return m_armed;
}

void NavigationGuard::refused(std::string why)
{
    m_refusals.push_back(std::move(why));
    m_changed.notify_all();
}

HeldRequestAction NavigationGuard::judge(const HeldRequest& request)
{
    std::lock_guard lock(m_mutex);
    if (!m_armed)
        return HeldRequestAction::LetGo;
    if (request.frame != m_frame) {
        if (!request.topOfAWindow)
            return HeldRequestAction::LetGo; // a frame inside a page
        refused(kWindowOpened);
        return HeldRequestAction::RefuseAndCloseWindow;
    }
    const bool get = request.method == "GET";
    if (!request.redirectedFrom.empty() && m_letGo.contains(request.redirectedFrom)) {
        if (get && OriginOf(request.address) == m_origin) {
            m_letGo.insert(request.id);
            m_changed.notify_all();
            return HeldRequestAction::LetGo;
        }
        refused("its page sent the visit on to another site (" + ShownValue(OriginOf(request.address)) + "), which was refused");
        return HeldRequestAction::Refuse;
    }
    if (get && WithoutFragment(request.address) == m_address) {
        m_letGo.insert(request.id);
        m_changed.notify_all();
        return HeldRequestAction::LetGo;
    }
    if (!get)
        refused("the press sent a form (" + ShownValue(request.method) + " " + ShownValue(request.address) + "), which was refused");
    else
        refused("the press led to another address (" + ShownValue(request.address) + "), which was refused");
    return HeldRequestAction::Refuse;
}

void NavigationGuard::windowOpened()
{
    std::lock_guard lock(m_mutex);
    if (m_armed)
        refused(kWindowOpened);
}

void NavigationGuard::committed(const std::string& frame, const std::string& address, bool failed)
{
    std::lock_guard lock(m_mutex);
    // Only what the guard let go can commit while it holds; what commits after it has let go of
    // the window is no answer to the press.
    if (!m_armed || frame != m_frame || m_letGo.empty())
        return;
    m_committed = address;
    m_failed = failed;
    m_changed.notify_all();
}

LinkPress NavigationGuard::await(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, start + quiet, [this] { return m_committed || !m_letGo.empty(); });
    if (!m_letGo.empty())
        m_changed.wait_until(lock, start + limit, [this] { return m_committed.has_value(); });
    if (m_committed && !m_failed)
        return {true, *m_committed, {}};
    if (m_committed)
        return {false, {}, "the link's page could not be loaded"};
    if (!m_refusals.empty())
        return {false, {}, m_refusals.front()};
    if (!m_letGo.empty())
        return {false, {}, "the link's page did not load within "
                               + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) + " s"};
    return {false, {}, "the press led nowhere"};
}

} // namespace kestrova
