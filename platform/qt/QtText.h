#pragma once
#include <QString>

#include <string_view>

namespace kestrova {

// The engine's UTF-8 text (control names, labels, messages) as Qt's string; header-only, so the
// windows use it without linking the window services.
inline QString QtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kestrova
