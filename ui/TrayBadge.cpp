#include "TrayBadge.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kestrova::ui {
namespace {

constexpr int kSize = 64;

void DrawPlainIcon(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(32, 74, 135));
    painter.drawRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 12, 12);
    // A pointer's arrow: what the program moves.
    QPainterPath arrow;
    arrow.moveTo(20, 12);
    arrow.lineTo(20, 50);
    arrow.lineTo(30, 40);
    arrow.lineTo(38, 54);
    arrow.lineTo(44, 51);
    arrow.lineTo(36, 37);
    arrow.lineTo(49, 37);
    arrow.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
}

// A disc in the lower right corner, large enough to be seen at the 22 pixels of a panel.
void DrawBadge(QPainter& painter, TrayStatus::State state)
{
    const QRectF disc(kSize * 0.42, kSize * 0.42, kSize * 0.56, kSize * 0.56);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(state == TrayStatus::State::Running ? QColor(46, 160, 67) : QColor(230, 140, 0));
    painter.drawEllipse(disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF c = disc.center();
    const qreal r = disc.width() / 4;
    if (state == TrayStatus::State::Running) {
        const QPointF play[] = {{c.x() - r * 0.7, c.y() - r}, {c.x() - r * 0.7, c.y() + r}, {c.x() + r, c.y()}};
        painter.drawPolygon(play, 3);
    } else {
        painter.drawRect(QRectF(c.x() - r * 0.9, c.y() - r, r * 0.6, 2 * r));
        painter.drawRect(QRectF(c.x() + r * 0.3, c.y() - r, r * 0.6, 2 * r));
    }
}

} // namespace

QIcon TrayBadgeIcon(const QIcon& base, TrayStatus::State state)
{
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (base.isNull())
        DrawPlainIcon(painter);
    else
        painter.drawPixmap(0, 0, base.pixmap(kSize, kSize));
    if (state != TrayStatus::State::Idle)
        DrawBadge(painter, state);
    painter.end();
    return QIcon(picture);
}

} // namespace kestrova::ui
