/*
 * Picks the code page for a run of 8-bit text and hands out its converter.
 */
#include "RtfCodePages.h"

namespace kestrova::ui::help {

bool CodePages::applyWord(std::string_view word, std::int32_t parameter)
{
    if (word == "ansicpg")
        m_document = parameter;
    else if (word == "pc")
        m_document = 437;
    else if (word == "pca")
        m_document = 850;
    else
        return false;
    return true;
}

const CodePage& CodePages::forFont(const RtfFont* font)
{
    // A null font and a font with code page 0 both fall back to m_document.
    const int number = font != nullptr && font->codePage != 0 ? font->codePage : m_document;
    auto it = m_made.find(number);
    if (it == m_made.end())
        it = m_made.emplace(number, CodePage(number)).first;
    // Adding to a std::map moves no element, so references returned earlier stay valid.
    return it->second;
}

} // namespace kestrova::ui::help
