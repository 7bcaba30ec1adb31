#pragma once
// The windows of Kestrova: the main window frmKestrova1 with its settings and run buttons, the two
// advanced timing windows, and kestrova::Controls over them for the engine.
#include "ui/AdvancedTimingWindow.h"
#include "ui/MainWindow.h"
#include "ui/WindowControls.h"
