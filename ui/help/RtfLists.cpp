/*
 * Decides the kind of each list item and joins it to a running QTextList or starts a new one.
 * Numbering words and marker text are gathered while a paragraph is read, and place() uses them up
 * at its end. One list per level is kept open, with its kind, number and item count beside it in
 * parallel arrays.
 */
#include "RtfLists.h"

#include <QTextCursor>
#include <QTextList>

#include <algorithm>

namespace kestrova::ui::help {
namespace {

// Qt renumbers a whole list at every item added, so a list that grows without end costs time by
// the square of its length. Real lists are short; a longer run of items goes on in a new list.
constexpr int kMaxListItems = 256;

ListKind KindOfMarker(const QString& marker)
{
    const QString text = marker.trimmed();
    if (text.isEmpty())
        return ListKind::Bullet;
    const QChar first = text.front();
    if (first.isDigit())
        return ListKind::Decimal;
    // One letter with a dot counts as alphabetic unless it is i: c. is LowerAlpha, while i. and
    // xi. are LowerRoman.
    const bool roman = text.size() > 2 || first == u'i' || first == u'I';
    if (first >= u'a' && first <= u'z')
        return roman && QStringView(u"ivxlcdm").contains(first) ? ListKind::LowerRoman : ListKind::LowerAlpha;
    if (first >= u'A' && first <= u'Z')
        return roman && QStringView(u"IVXLCDM").contains(first) ? ListKind::UpperRoman : ListKind::UpperAlpha;
    return ListKind::Bullet;
}

QTextListFormat::Style StyleOf(ListKind kind)
{
    switch (kind) {
    case ListKind::Decimal: return QTextListFormat::ListDecimal;
    case ListKind::LowerAlpha: return QTextListFormat::ListLowerAlpha;
    case ListKind::UpperAlpha: return QTextListFormat::ListUpperAlpha;
    case ListKind::LowerRoman: return QTextListFormat::ListLowerRoman;
    case ListKind::UpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDisc;
    }
}

} // namespace

bool DocumentLists::applyNumberingWord(std::string_view word, std::int32_t parameter, ParaProps& para)
{
    // The kind is kept in this object, not in the group's state, so it outlasts the \pn group and
    // is there when the paragraph ends. \pnlvl counts from 1 and levels from 0, so \pnlvl1 gives
    // level 0.
    if (word == "pnlvlblt")
        m_numbering = ListKind::Bullet;
    else if (word == "pndec")
        m_numbering = ListKind::Decimal;
    else if (word == "pnlcltr")
        m_numbering = ListKind::LowerAlpha;
    else if (word == "pnucltr")
        m_numbering = ListKind::UpperAlpha;
    else if (word == "pnlcrm")
        m_numbering = ListKind::LowerRoman;
    else if (word == "pnucrm")
        m_numbering = ListKind::UpperRoman;
    else if (word == "pnlvl")
        para.listLevel = std::clamp(parameter - 1, 0, kMaxListLevel);
    else
        return false;
    return true;
}

void DocumentLists::beginMarker()
{
    // Set apart from the text, so an empty marker still makes a list item.
    m_markerSeen = true;
    m_marker.clear();
}

void DocumentLists::addMarkerText(const QString& text)
{
    m_marker.append(text);
}

void DocumentLists::place(QTextCursor& cursor, const ParaProps& para)
{
    if (!isListItem(para)) {
        // A plain paragraph ends every level, so the next item starts a new list.
        m_lists.fill(nullptr);
    } else {
        const int level = para.listLevel;
        // Numbering words win over the marker; an item with neither has an empty marker and
        // becomes a bullet.
        const ListKind kind = m_numbering != ListKind::None ? m_numbering : KindOfMarker(m_marker);
        // After a return to level 0, a later level 1 item starts its own list and does not
        // continue the earlier one.
        for (int deeper = level + 1; deeper <= kMaxListLevel; ++deeper)
            m_lists[deeper] = nullptr;
        // A reference, so the new list assigned below lands in the array.
        QTextList*& list = m_lists[level];
        // The parallel arrays mean something only while the pointer is set. A change of kind or
        // \ls number starts a new list, and so does the 257th item.
        if (list != nullptr && m_kinds[level] == kind && m_ids[level] == para.listId && m_items[level] < kMaxListItems) {
            list->add(cursor.block());
            ++m_items[level];
        } else {
            QTextListFormat listFormat;
            listFormat.setStyle(StyleOf(kind));
            listFormat.setIndent(level + 1);
            list = cursor.createList(listFormat);
            m_kinds[level] = kind;
            m_ids[level] = para.listId;
            m_items[level] = 1;
        }
    }
    // Runs for plain paragraphs too, so no marker or numbering leaks into the next one.
    m_markerSeen = false;
    m_marker.clear();
    m_numbering = ListKind::None;
}

} // namespace kestrova::ui::help
