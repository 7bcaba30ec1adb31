#pragma once
// Writes what the reader found into the QTextDocument: runs of text with their character format,
// and paragraphs with theirs, placed into their lists.
#include "RtfColorTable.h"
#include "RtfFontTable.h"
#include "RtfGroupState.h"
#include "RtfLists.h"

#include <QTextCursor>

class QTextCharFormat;
class QTextDocument;

namespace kestrova::ui::help {

class DocumentWriter {
public:
    // Writes at the end of `document`, with the fonts and colours of the tables as they stand
    // at each write.
    DocumentWriter(QTextDocument& document, const FontTable& fonts, const ColorTable& colors, DocumentLists& lists);

    // Hidden text (\v) is not written.
    void insertText(const QString& text, const GroupState& state);
    // Ends the paragraph being written and starts the next.
    void endParagraph(const GroupState& state);
    // Gives the paragraph being written its format, from the state in force at its end, as RTF has it.
    void finishBlock(const ParaProps& para);

private:
    QTextCharFormat charFormat(const GroupState& state) const;

    QTextCursor m_cursor;
    const FontTable& m_fonts;
    const ColorTable& m_colors;
    DocumentLists& m_lists;
};

} // namespace kestrova::ui::help
