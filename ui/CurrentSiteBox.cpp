#include "CurrentSiteBox.h"

#include "InvalidMarks.h"

#include "platform/qt/QtText.h"

#include <QLineEdit>

#include <utility>

namespace kestrova::ui {

void CurrentSiteBox::runStarted(const DueTimes&, std::string_view firstAddress)
{
    show(firstAddress);
}

void CurrentSiteBox::pageShown(const ShownPage& page)
{
    show(page.address);
}

void CurrentSiteBox::browserUnreachable(std::string_view why)
{
    show(why);
    // Its start says which browser; the rest is in the tooltip too.
    m_box.setCursorPosition(0);
    MarkUnusable(m_box, std::string(why));
    m_marked = true;
}

void CurrentSiteBox::show(std::string_view address)
{
    if (std::exchange(m_marked, false))
        MarkUnusable(m_box, {});
    const QString text = QtText(address);
    // The same address again is no change and raises no notification, as with every box.
    if (m_box.text() != text)
        m_box.setText(text);
}

} // namespace kestrova::ui
