#pragma once
#include <QCheckBox>
#include <QColor>

class QPalette;

namespace kestrova::ui {

// A check box whose caption wraps onto a second line when its box is narrow, as the captions of
// the main window need; text() stays the caption exactly as given.
class WrappingCheckBox final : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

    // The ink of a disabled caption: the palette's disabled text colour where it stands out from
    // the background, otherwise the nearest shade of it that does. Some styles' disabled grey is
    // all but the light grey the main window is painted in.
    static QColor DisabledCaptionColour(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace kestrova::ui
