#pragma once
// The controls a window made, by their object names: built once, as the window builds them, so
// that nothing has to look a control up by its name among the window's children.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace kestrova::ui {

using ControlTable = std::map<std::string, QPointer<QWidget>, std::less<>>;

} // namespace kestrova::ui
