#pragma once
// txtCurrentWebSite as a watcher of the run: the list's first address when a run starts, then
// each page the browser shows; a browser whose server cannot be reached is said there, with the
// mark of a box that cannot be used, until a page is shown again.
#include "run/RunObserver.h"

class QLineEdit;

namespace kestrova::ui {

class CurrentSiteBox final : public RunObserver {
public:
    explicit CurrentSiteBox(QLineEdit& box) : m_box(box) {}

    void runStarted(const DueTimes& times, std::string_view firstAddress) override;
    void pageShown(const ShownPage& page) override;
    void browserUnreachable(std::string_view why) override;

private:
    void show(std::string_view address);

    QLineEdit& m_box;
    bool m_marked = false;
};

} // namespace kestrova::ui
