/*
 * Turns the token stream into document content, with a stack of group states that says where text
 * goes and how it looks. Bytes gather in m_bytes, are decoded into m_text, and flushText hands the
 * result to the destination in force. Pending text must be flushed before anything changes the
 * state it was read under, so group braces and most words flush first. The font, colour, field and
 * list objects are shared by all groups, while formats and destinations end with their group.
 */
#include "RtfDocumentBuilder.h"

#include "RtfCodePages.h"
#include "RtfColorTable.h"
#include "RtfDestinations.h"
#include "RtfDocumentWriter.h"
#include "RtfFields.h"
#include "RtfFontTable.h"
#include "RtfGroupState.h"
#include "RtfLists.h"
#include "RtfTokenizer.h"

#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova::ui::help {
namespace {

// Real documents nest a few dozen groups at most. Deeper groups share the state of the deepest
// one kept, so a hostile file costs no memory per level.
constexpr std::size_t kMaxKeptDepth = 200;

// Reads the tokens: keeps the groups' states, turns bytes and \u characters into text, and hands
// each word and each run of text to the part of the document it belongs to.
class Builder {
public:
    // The writer keeps references to the tables and lists, so those members are declared before
    // it: they are built earlier and destroyed later.
    explicit Builder(QTextDocument& document)
        : m_writer(document, m_fonts, m_colors, m_lists)
    {
        // This bottom entry holds the state outside every group; state() needs the stack never to
        // be empty.
        m_stack.emplace_back();
    }

    void build(std::string_view rtf);

private:
    GroupState& state() { return m_stack.back(); }
    void openGroup();
    void closeGroup();
    void applySymbol(char symbol);
    void applyWord(std::string_view word, bool hasParameter, std::int32_t parameter);
    bool applyDestination(std::string_view word);
    bool applySpecialChar(std::string_view word);

    void addText(std::string_view bytes);
    void addByte(char byte);
    void addChar(QChar c);
    bool skippingFallback();
    void flushBytes();
    void flushText();
    void endParagraph();

    FontTable m_fonts;
    ColorTable m_colors;
    CodePages m_codePages;
    // Holds one instruction at a time, so a \fldinst must be read before the \fldrslt that uses
    // it.
    FieldInstruction m_field;
    DocumentLists m_lists;
    DocumentWriter m_writer;

    std::vector<GroupState> m_stack;
    // Groups now open beyond the kept depth; they have no entry in m_stack.
    std::size_t m_unkeptDepth = 0;
    bool m_ignorableNext = false;
    int m_fallbackLeft = 0;

    // Bytes not yet decoded, all read under the current font; they come after everything in
    // m_text.
    QByteArray m_bytes;
    QString m_text;
};

void Builder::build(std::string_view rtf)
{
    Tokenizer tokens(rtf);
    for (Token token = tokens.next(); token.kind != TokenKind::End; token = tokens.next()) {
        switch (token.kind) {
        case TokenKind::GroupOpen:
            openGroup();
            break;
        case TokenKind::GroupClose:
            closeGroup();
            break;
        case TokenKind::Word:
            if (!skippingFallback())
                applyWord(token.text, token.hasParameter, token.parameter);
            break;
        // No name is looked up for such a word; it only counts as a fallback unit or uses up a
        // pending \*.
        case TokenKind::LongWord:
            if (!skippingFallback())
                m_ignorableNext = false;
            break;
        case TokenKind::Symbol:
            applySymbol(token.symbol);
            break;
        case TokenKind::HexByte:
            if (!skippingFallback())
                addByte(static_cast<char>(token.byte));
            break;
        case TokenKind::Binary:
            // Binary data is never shown, and it is not a fallback character.
            flushText();
            break;
        case TokenKind::Text:
            addText(token.text);
            break;
        case TokenKind::End:
            break;
        }
    }
    // The last paragraph may have no \par after it, so its text and format are written here,
    // without starting another block.
    flushText();
    m_writer.finishBlock(state().para);
}

void Builder::openGroup()
{
    // Text read so far belongs to the parent, so it goes out before the copy is made.
    flushText();
    m_fallbackLeft = 0;
    m_ignorableNext = false;
    // The bottom state and 199 groups fill the stack; the 200th group only raises the counter, and
    // its words change the state of group 199.
    if (m_stack.size() >= kMaxKeptDepth) {
        ++m_unkeptDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
}

void Builder::closeGroup()
{
    flushText();
    m_fallbackLeft = 0;
    m_ignorableNext = false;
    // Groups without a state are the innermost ones, so they close first and the stack stays as it
    // is.
    if (m_unkeptDepth > 0) {
        --m_unkeptDepth;
        return;
    }
    // The state outside every group is never dropped, so stray closing braces do no harm.
    if (m_stack.size() > 1)
        m_stack.pop_back();
}

void Builder::applySymbol(char symbol)
{
    // \* marks the next destination ignorable; it is not a character a \u stands for.
    if (symbol == '*') {
        m_ignorableNext = true;
        return;
    }
    if (skippingFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        // Added as a byte, so an escaped brace stays in order with the text around it.
        addByte(symbol);
        break;
    case '~':
        addChar(QChar(0x00A0));
        break;
    case '_':
        addChar(QChar(0x2011));
        break;
    // A backslash before a line end means the same as \par.
    case '\r':
    case '\n':
        flushText();
        endParagraph();
        break;
    default: // optional hyphen, index and formula marks show nothing
        break;
    }
}

void Builder::applyWord(std::string_view word, bool hasParameter, std::int32_t parameter)
{
    // Taken before the early returns below, so \* reaches no further than the next word, even in a
    // skipped group.
    const bool ignorable = std::exchange(m_ignorableNext, false);
    // Nested groups copy this destination, so everything is dropped until the group that set it
    // closes.
    if (state().destination == Destination::Skip)
        return;
    if (word == "u") {
        addChar(QChar(static_cast<char16_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(parameter)))));
        m_fallbackLeft = state().unicodeSkip;
        return;
    }
    if (word == "uc") {
        state().unicodeSkip = std::clamp(parameter, 0, 64);
        return;
    }
    // These add a character without changing any format, so they come before the flush and do not
    // split the run.
    if (applySpecialChar(word))
        return;
    // Any word from here on may change the state, so the text before it is written first, under
    // the old one.
    flushText();
    // Known destinations are tried before the \* rule, so \*\fldinst is read and not skipped.
    if (applyDestination(word))
        return;
    if (ignorable) {
        // An ignorable destination that this reader does not know: none of it is shown.
        state().destination = Destination::Skip;
        return;
    }
    // This must come before ApplyCharWord: inside the table \f names the entry being defined,
    // elsewhere it selects a font.
    if (state().destination == Destination::FontTable) {
        m_fonts.applyWord(word, parameter);
        return;
    }
    if (state().destination == Destination::ColorTable) {
        m_colors.applyWord(word, parameter);
        return;
    }
    // Inside a \pn group, words this reader does not know describe the numbering: none is a format.
    if (m_lists.applyNumberingWord(word, parameter, state().para) || state().destination == Destination::ListNumbering)
        return;
    if (ApplyCharWord(state().chars, word, hasParameter, parameter))
        return;
    if (ApplyParaWord(state().para, word, hasParameter, parameter))
        return;
    if (m_codePages.applyWord(word, parameter))
        return;
    if (word == "deff")
        m_fonts.setDefaultFont(parameter);
    else if (word == "par" || word == "sect" || word == "page" || word == "row")
        endParagraph();
}

// Changes only the top state, so the destination ends when its group closes.
bool Builder::applyDestination(std::string_view word)
{
    switch (DestinationOf(word)) {
    case DestinationWord::None:
        return false;
    case DestinationWord::Hidden:
        state().destination = Destination::Skip;
        break;
    case DestinationWord::FontTable:
        state().destination = Destination::FontTable;
        break;
    case DestinationWord::ColorTable:
        state().destination = Destination::ColorTable;
        m_colors.begin();
        break;
    case DestinationWord::FieldInstruction:
        state().destination = Destination::FieldInstruction;
        m_field.begin();
        break;
    case DestinationWord::FieldResult:
        state().destination = Destination::Text;
        // Closing the \fldinst group has flushed its text into m_field by now. An instruction that
        // is no link gives an empty target, which also clears a link copied from an outer group.
        state().link = m_field.linkTarget();
        break;
    case DestinationWord::ListMarker:
        state().destination = Destination::ListMarker;
        // The marker's text goes to the lists, which judge the kind of list by it; the QTextList
        // draws the marker itself.
        m_lists.beginMarker();
        break;
    case DestinationWord::ListNumbering:
        state().destination = Destination::ListNumbering;
        break;
    }
    return true;
}

bool Builder::applySpecialChar(std::string_view word)
{
    struct Special {
        std::string_view word;
        char16_t c;
    };
    static constexpr std::array<Special, 18> kSpecials{{
        {"tab", u'\t'}, {"cell", u'\t'}, {"line", 0x2028}, {"emdash", 0x2014}, {"endash", 0x2013},
        {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
        {"zwj", 0x200D}, {"zwnj", 0x200C}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F}, {"zwbo", 0x200B}}};
    for (const Special& special : kSpecials) {
        if (special.word == word) {
            addChar(QChar(special.c));
            return true;
        }
    }
    return false;
}

// Each call that returns true uses up one unit, so call it once per token.
bool Builder::skippingFallback()
{
    if (m_fallbackLeft <= 0)
        return false;
    --m_fallbackLeft;
    return true;
}

void Builder::addText(std::string_view bytes)
{
    // With two units left, abcd keeps cd; with five left, all four bytes go and one unit remains
    // for the next token.
    const auto skipped = std::min(bytes.size(), static_cast<std::size_t>(std::max(m_fallbackLeft, 0)));
    m_fallbackLeft -= static_cast<int>(skipped);
    bytes.remove_prefix(skipped);
    // Control bytes are not text; a run without them, the common case, goes in at once.
    const bool clean = std::none_of(bytes.begin(), bytes.end(), [](char byte) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would count
        // as control bytes and be lost.
        return static_cast<unsigned char>(byte) < 0x20 && byte != '\t';
    });
    if (clean) {
        m_bytes.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return;
    }
    for (const char byte : bytes)
        addByte(byte);
}

void Builder::addByte(char byte)
{
    if (static_cast<unsigned char>(byte) < 0x20 && byte != '\t')
        return;
    m_bytes.append(byte);
}

void Builder::addChar(QChar c)
{
    // Earlier bytes are decoded first, or the character would overtake them.
    flushBytes();
    m_text.append(c);
}

void Builder::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Decoding waits until here so that the two \'xx bytes of one double-byte character are
    // converted together. It uses the font in force now, so it must run before a font change or a
    // closing brace.
    m_text.append(m_codePages.forFont(m_fonts.find(state().chars.font)).decode(m_bytes));
    m_bytes.clear();
}

void Builder::flushText()
{
    flushBytes();
    if (m_text.isEmpty())
        return;
    const QString text = std::exchange(m_text, QString());
    switch (state().destination) {
    case Destination::Text:
        m_writer.insertText(text, state());
        break;
    case Destination::FontTable:
        m_fonts.addText(text);
        break;
    case Destination::ColorTable:
        m_colors.addText(text);
        break;
    case Destination::FieldInstruction:
        m_field.addText(text);
        break;
    case Destination::ListMarker:
        m_lists.addMarkerText(text);
        break;
    // Text in skipped and numbering groups is decoded and then dropped.
    default:
        break;
    }
}

// Callers flush first, or pending text would land in the next paragraph. Breaks inside tables,
// markers and instructions are ignored.
void Builder::endParagraph()
{
    if (state().destination != Destination::Text)
        return;
    m_writer.endParagraph(state());
}

} // namespace

void BuildDocument(std::string_view rtf, QTextDocument& document)
{
    // The builder lives for one call, so fonts, colours and open lists do not carry over to the
    // next document.
    Builder(document).build(rtf);
}

} // namespace kestrova::ui::help
