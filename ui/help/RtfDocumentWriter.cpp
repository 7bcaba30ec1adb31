/*
 * Converts group states into Qt formats and writes through one cursor, which stays in the
 * paragraph being written. Text goes in as it arrives, but a paragraph gets its block format and
 * its list only when it ends.
 */
#include "RtfDocumentWriter.h"

#include "ui/Twips.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

namespace kestrova::ui::help {

DocumentWriter::DocumentWriter(QTextDocument& document, const FontTable& fonts, const ColorTable& colors,
                               DocumentLists& lists)
    : m_cursor(&document), m_fonts(fonts), m_colors(colors), m_lists(lists)
{
}

void DocumentWriter::insertText(const QString& text, const GroupState& state)
{
    if (!state.chars.hidden)
        m_cursor.insertText(text, charFormat(state));
}

void DocumentWriter::endParagraph(const GroupState& state)
{
    // The old block is finished while the cursor is still in it. The new one starts with an empty
    // format, so it takes over no margins or heading level.
    finishBlock(state.para);
    m_cursor.insertBlock(QTextBlockFormat(), charFormat(state));
}

void DocumentWriter::finishBlock(const ParaProps& para)
{
    // Asked before place(), which forgets the marker this answer depends on.
    const bool listItem = m_lists.isListItem(para);
    QTextBlockFormat format;
    format.setAlignment(para.align);
    format.setRightMargin(TwipsToExactPixels(para.right));
    format.setTopMargin(TwipsToExactPixels(para.before));
    format.setBottomMargin(TwipsToExactPixels(para.after));
    if (!listItem) {
        // A list draws its own indent and marker; the paragraph's hanging indent made room for them.
        format.setLeftMargin(TwipsToExactPixels(para.left));
        format.setTextIndent(TwipsToExactPixels(para.firstLine));
    }
    // Outline levels 0 to 5 become headings 1 to 6; -1 and deeper levels stay body text.
    if (para.outlineLevel >= 0 && para.outlineLevel < 6)
        format.setHeadingLevel(para.outlineLevel + 1);
    m_cursor.setBlockFormat(format);
    // Comes after setBlockFormat, which replaces the whole block format, list membership included.
    m_lists.place(m_cursor, para);
}

// Builds each format from nothing, so a property left unset, such as an invalid colour or an
// unknown font, falls back to the document's default.
QTextCharFormat DocumentWriter::charFormat(const GroupState& state) const
{
    const CharProps& chars = state.chars;
    QTextCharFormat format;
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    // Sizes come in half points: \fs23 gives 11.5.
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.script != 0)
        format.setVerticalAlignment(chars.script > 0 ? QTextCharFormat::AlignSuperScript
                                                     : QTextCharFormat::AlignSubScript);
    if (const QColor color = m_colors.at(chars.color); color.isValid())
        format.setForeground(color);
    if (const QColor color = m_colors.at(chars.highlight); color.isValid())
        format.setBackground(color);
    if (const RtfFont* font = m_fonts.find(chars.font); font != nullptr && !font->name.isEmpty()) {
        format.setFontFamilies({font->name});
        format.setFontStyleHint(font->hint);
    }
    if (!state.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(state.link);
    }
    return format;
}

} // namespace kestrova::ui::help
