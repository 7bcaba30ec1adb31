#pragma once
// The code page that 8-bit text is read in: the font's own (from its \fcharset), else the
// document's (\ansicpg, \pc, \pca; Windows-1252 when it names none). Each converter is made once.
#include "CodePage.h"
#include "RtfFontTable.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace kestrova::ui::help {

class CodePages {
public:
    // \ansicpg, \pc or \pca; false for any other word.
    bool applyWord(std::string_view word, std::int32_t parameter);
    // `font` may be nullptr: a font the table does not hold.
    const CodePage& forFont(const RtfFont* font);

private:
    int m_document = 1252;
    std::map<int, CodePage> m_made;
};

} // namespace kestrova::ui::help
