#include "CurrentSiteBox.h"

#include "platform/qt/QtText.h"

#include <QLineEdit>

namespace kestrova::ui {

void CurrentSiteBox::runStarted(const DueTimes&, std::string_view firstAddress)
{
    show(firstAddress);
}

void CurrentSiteBox::pageShown(const ShownPage& page)
{
    show(page.address);
}

void CurrentSiteBox::show(std::string_view address)
{
    const QString text = QtText(address);
    // The same address again is no change and raises no notification, as with every box.
    if (m_box.text() != text)
        m_box.setText(text);
}

} // namespace kestrova::ui
