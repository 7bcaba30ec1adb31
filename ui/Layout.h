#pragma once
// Window geometry in twips and the faces and colours the windows are drawn with.
#include "ui/Twips.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>

namespace kestrova::ui {

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

enum class Face { SansSerif, Narrow };

inline QFont FaceOf(Face face, double points, bool bold = false)
{
    QFont font;
    // The classic faces first, then the metric-compatible ones that fonts-liberation installs.
    font.setFamilies(face == Face::Narrow
                         ? QStringList{QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")}
                         : QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                       QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

inline const QColor kLightGrey{192, 192, 192};
inline const QColor kRed{255, 0, 0};
inline const QColor kDarkBlue{0, 0, 192};
inline const QColor kWhite{255, 255, 255};
// The background of a box whose text its reader cannot use.
inline const QColor kInvalidBackground{255, 204, 204};

} // namespace kestrova::ui
