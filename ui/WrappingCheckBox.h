#pragma once
#include <QCheckBox>

namespace kestrova::ui {

// A check box whose caption wraps onto a second line when its box is narrow, as the captions of
// the main window need; text() stays the caption exactly as given.
class WrappingCheckBox final : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace kestrova::ui
