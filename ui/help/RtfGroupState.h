#pragma once
// What an RTF group sets for the text inside it: where the text goes, and the character and
// paragraph formats in force. A group starts with a copy of its parent's state.
#include <QString>
#include <Qt>

#include <cstdint>
#include <string_view>

namespace kestrova::ui::help {

// Lists nest at most this deep; deeper levels are held at the deepest.
inline constexpr int kMaxListLevel = 8;

// Where a group's text goes.
enum class Destination { Text, Skip, FontTable, ColorTable, FieldInstruction, ListMarker, ListNumbering };

struct CharProps {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int script = 0; // 1 superscript, -1 subscript
    int halfPoints = 24;
    int color = 0; // index into the colour table; 0 is the automatic colour
    int highlight = 0;
    int font = -1; // -1: the document's default font
};

struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0; // all in twips
    int right = 0;
    int firstLine = 0;
    int before = 0;
    int after = 0;
    int outlineLevel = -1;
    int listLevel = 0;
    int listId = 0;
};

struct GroupState {
    Destination destination = Destination::Text;
    CharProps chars;
    ParaProps para;
    int unicodeSkip = 1;
    QString link;
};

// Applies a character-format word (\b, \fs24, \cf2, \plain...); false when `word` is none.
bool ApplyCharWord(CharProps& chars, std::string_view word, bool hasParameter, std::int32_t parameter);

// Applies a paragraph-format word (\pard, \qc, \li720, \ls1...); false when `word` is none.
bool ApplyParaWord(ParaProps& para, std::string_view word, bool hasParameter, std::int32_t parameter);

} // namespace kestrova::ui::help
