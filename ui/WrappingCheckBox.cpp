#include "WrappingCheckBox.h"

#include <QPalette>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace kestrova::ui {
namespace {

// The least contrast that text must have to be read at large sizes (WCAG's 3:1). A disabled
// caption is meant to look faint, not to vanish.
constexpr double kReadableContrast = 3.0;

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ink of a disabled caption: the palette's disabled text colour where it stands out from the
// background, otherwise the nearest shade of it that does. Some styles' disabled grey is all but
// the light grey the main window is painted in.
QColor DisabledCaptionColour(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Disabled, QPalette::WindowText);
    const QColor background = palette.color(QPalette::Disabled, QPalette::Window);
    if (Contrast(text, background) >= kReadableContrast)
        return text;
    // Toward black on a light background, toward white on a dark one, in small steps, so that the
    // caption stays as faint as it can while it can still be read.
    const QColor far = Contrast(Qt::black, background) >= Contrast(Qt::white, background) ? QColor(Qt::black)
                                                                                          : QColor(Qt::white);
    QColor shade = text;
    for (int step = 1; step <= 20 && Contrast(shade, background) < kReadableContrast; ++step) {
        const double t = step / 20.0;
        shade = QColor::fromRgbF(static_cast<float>(text.redF() + (far.redF() - text.redF()) * t),
                                 static_cast<float>(text.greenF() + (far.greenF() - text.greenF()) * t),
                                 static_cast<float>(text.blueF() + (far.blueF() - text.blueF()) * t));
    }
    return shade;
}

} // namespace

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    option.rect = indicator.translated(0, (height() - indicator.height()) / 2 - indicator.top());
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);

    const int textLeft = indicator.right() + 1 + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect textRect(textLeft, 0, width() - textLeft, height());
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText)
                               : DisabledCaptionColour(palette()));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = painter.boundingRect(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, caption);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace kestrova::ui
