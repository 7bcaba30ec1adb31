#pragma once
// What the main window's help buttons need from the help viewer.
#include "platform/WindowServices.h"

#include <QString>

#include <memory>

namespace kestrova::ui {

class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    virtual void open(const QString& fileName, const QString& caption) = 0;
    // Closing when nothing is open does nothing.
    virtual void close() = 0;
};

// The help viewer when it is built into the program; otherwise an opener that shows nothing.
std::unique_ptr<HelpOpener> MakeHelpOpener(WindowServices& windows, const QString& documentFolder);

} // namespace kestrova::ui
