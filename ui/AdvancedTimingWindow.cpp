#include "AdvancedTimingWindow.h"

#include "Layout.h"
#include "platform/qt/QtText.h"
#include "settings/Catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrova::ui {

AdvancedTimingWindow::AdvancedTimingWindow(Kind kind)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    const bool web = kind == Kind::Web;
    setObjectName(web ? QStringLiteral("frmAdvancedTimingWeb") : QStringLiteral("frmAdvancedTimingCursor"));
    setWindowTitle(web ? QStringLiteral("Advanced Timing For WebSites") : QStringLiteral("Advanced Timing For Cursor Moves"));
    setFixedSize(TwipsToPixels(web ? 5175 : 5040), TwipsToPixels(4665));

    QPalette look = palette();
    look.setColor(QPalette::Window, kDarkBlue);
    look.setColor(QPalette::WindowText, kWhite);
    setPalette(look);
    setAutoFillBackground(true);

    const QFont standard = FaceOf(Face::SansSerif, 8.25);

    QWidget* previous = nullptr;
    for (int i = 0; i < 4; ++i) {
        const int top = 360 + 840 * i;
        const BoxSetting& setting = AlternativeOf(web ? Box::TimeIntervalWeb : Box::TimeIntervalCursor, i + 1);
        auto* box = new QLineEdit(QtText(setting.startText), this);
        box->setObjectName(QtText(setting.name));
        box->setGeometry(TwipsRect(480, top, 2055, 405));
        box->setFont(standard);
        auto* label = new QLabel(QtText(setting.label), this);
        label->setObjectName(QtText(setting.labelledBy));
        label->setGeometry(TwipsRect(2760, top, 2055, 495));
        label->setFont(standard);
        label->setWordWrap(true);
        m_controls.emplace(setting.name, box);
        m_controls.emplace(setting.labelledBy, label);
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }

    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(web ? QStringLiteral("cmdAdvancedTimingWeb") : QStringLiteral("cmdAdvancedTimingCursor"));
    m_controls.emplace(done->objectName().toStdString(), done);
    done->setGeometry(TwipsRect(web ? 1560 : 1440, 3840, 2055, 615));
    done->setFont(FaceOf(Face::SansSerif, 12));
    QPalette button = done->palette();
    button.setColor(QPalette::Button, kLightGrey);
    button.setColor(QPalette::ButtonText, Qt::black);
    done->setPalette(button);
    setTabOrder(previous, done);
    // A frame close hides the window just as Done does (a top-level QWidget's close only hides it).
    connect(done, &QPushButton::clicked, this, &QWidget::hide);
}

void AdvancedTimingWindow::showWindow()
{
    show();
    raise();
    activateWindow();
}

} // namespace kestrova::ui
