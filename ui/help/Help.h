#pragma once
// The help viewer: the window frmHelp that shows the program's help documents, and the reader
// that turns a rich-text (RTF) document into a QTextDocument.
#include "HelpViewer.h"
#include "RtfReader.h"
