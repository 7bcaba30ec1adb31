#pragma once
// Lists: which paragraphs are list items, of what kind (from the old \pn numbering words or from
// the marker text the item shows), and the QTextList each joins.
#include "RtfGroupState.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

class QTextCursor;
class QTextList;

namespace kestrova::ui::help {

enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

class DocumentLists {
public:
    // \pnlvlblt, \pndec and the other numbering words, and \pnlvl (which sets the paragraph's
    // level); false for any other word.
    bool applyNumberingWord(std::string_view word, std::int32_t parameter, ParaProps& para);
    // \pntext or \listtext: the paragraph is a list item, and its marker text follows.
    void beginMarker();
    void addMarkerText(const QString& text);

    bool isListItem(const ParaProps& para) const { return m_markerSeen || para.listId > 0; }
    // Puts the block under `cursor` into the list it belongs to, or ends the lists when it is no
    // list item; then forgets the marker and numbering, which belong to one paragraph.
    void place(QTextCursor& cursor, const ParaProps& para);

private:
    bool m_markerSeen = false;
    QString m_marker;
    ListKind m_numbering = ListKind::None;
    std::array<QTextList*, kMaxListLevel + 1> m_lists{};
    std::array<ListKind, kMaxListLevel + 1> m_kinds{};
    std::array<int, kMaxListLevel + 1> m_ids{};
    std::array<int, kMaxListLevel + 1> m_items{};
};

} // namespace kestrova::ui::help
