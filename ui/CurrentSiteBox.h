#pragma once
// txtCurrentWebSite as a watcher of the run: the list's first address when a run starts, then
// each page the browser shows.
#include "run/RunObserver.h"

class QLineEdit;

namespace kestrova::ui {

class CurrentSiteBox final : public RunObserver {
public:
    explicit CurrentSiteBox(QLineEdit& box) : m_box(box) {}

    void runStarted(const DueTimes& times, std::string_view firstAddress) override;
    void pageShown(const ShownPage& page) override;

private:
    void show(std::string_view address);

    QLineEdit& m_box;
};

} // namespace kestrova::ui
