#include "RtfDocumentBuilder.h"

#include "CodePage.h"
#include "RtfTokenizer.h"
#include "Twips.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova::ui::help {
namespace {

// Real documents nest a few dozen groups at most. Deeper groups share the state of the deepest
// one kept, so a hostile file costs no memory per level.
constexpr std::size_t kMaxKeptDepth = 200;
constexpr int kMaxListLevel = 8;
// Qt renumbers a whole list at every item added, so a list that grows without end costs time by
// the square of its length. Real lists are short; a longer run of items goes on in a new list.
constexpr int kMaxListItems = 256;

enum class Destination { Text, Skip, FontTable, ColorTable, FieldInstruction, ListMarker, ListNumbering };
enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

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

struct State {
    Destination destination = Destination::Text;
    CharProps chars;
    ParaProps para;
    int unicodeSkip = 1;
    QString link;
};

struct Font {
    QString name;
    int codePage = 0;
    QFont::StyleHint hint = QFont::AnyStyle;
};

struct ColorEntry {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool set = false;
};

ListKind KindOfMarker(const QString& marker)
{
    const QString text = marker.trimmed();
    if (text.isEmpty())
        return ListKind::Bullet;
    const QChar first = text.front();
    if (first.isDigit())
        return ListKind::Decimal;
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

// The target of a HYPERLINK field: `HYPERLINK "https://..." \o "tip"` or without quotes.
QString HyperlinkTarget(const QString& instruction)
{
    const QString text = instruction.trimmed();
    if (!text.startsWith(u"HYPERLINK", Qt::CaseInsensitive))
        return {};
    const QString rest = text.mid(9).trimmed();
    if (rest.startsWith(u'"')) {
        const qsizetype end = rest.indexOf(u'"', 1);
        return end < 0 ? rest.mid(1) : rest.mid(1, end - 1);
    }
    const qsizetype end = rest.indexOf(u' ');
    return end < 0 ? rest : rest.left(end);
}

class Builder {
public:
    explicit Builder(QTextDocument& document)
        : m_cursor(&document)
    {
        m_stack.emplace_back();
    }

    void build(std::string_view rtf);

private:
    State& state() { return m_stack.back(); }
    void openGroup();
    void closeGroup();
    void applySymbol(char symbol);
    void applyWord(std::string_view word, bool hasParameter, std::int32_t parameter);
    bool applyDestination(std::string_view word);
    bool applyCharWord(std::string_view word, bool hasParameter, std::int32_t parameter);
    bool applyParaWord(std::string_view word, bool hasParameter, std::int32_t parameter);
    bool applySpecialChar(std::string_view word);
    bool applyNumberingWord(std::string_view word, std::int32_t parameter);

    void addText(std::string_view bytes);
    void addByte(char byte);
    void addChar(QChar c);
    bool skippingFallback();
    void flushBytes();
    void flushText();
    void endParagraph();
    void finishBlock();

    const CodePage& codePage();
    QTextCharFormat charFormat();

    QTextCursor m_cursor;
    std::vector<State> m_stack;
    std::size_t m_unkeptDepth = 0;
    bool m_ignorableNext = false;
    int m_fallbackLeft = 0;

    QByteArray m_bytes;
    QString m_text;

    int m_ansiCodePage = 1252;
    std::map<int, CodePage> m_codePages;
    int m_defaultFont = 0;
    std::map<int, Font> m_fonts;
    int m_fontEntry = 0;
    QString m_fontName;
    std::vector<ColorEntry> m_colors;
    ColorEntry m_colorEntry;
    QString m_fieldInstruction;

    bool m_markerSeen = false;
    QString m_marker;
    ListKind m_numbering = ListKind::None;
    std::array<QTextList*, kMaxListLevel + 1> m_lists{};
    std::array<ListKind, kMaxListLevel + 1> m_listKinds{};
    std::array<int, kMaxListLevel + 1> m_listIds{};
    std::array<int, kMaxListLevel + 1> m_listItems{};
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
    flushText();
    finishBlock();
}

void Builder::openGroup()
{
    flushText();
    m_fallbackLeft = 0;
    m_ignorableNext = false;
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
        addByte(symbol);
        break;
    case '~':
        addChar(QChar(0x00A0));
        break;
    case '_':
        addChar(QChar(0x2011));
        break;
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
    const bool ignorable = std::exchange(m_ignorableNext, false);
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
    if (applySpecialChar(word))
        return;
    flushText();
    if (applyDestination(word))
        return;
    if (ignorable) {
        // An ignorable destination that this reader does not know: none of it is shown.
        state().destination = Destination::Skip;
        return;
    }
    if (state().destination == Destination::FontTable) {
        if (word == "f") {
            m_fontEntry = parameter;
            m_fontName.clear();
        } else if (word == "fcharset") {
            m_fonts[m_fontEntry].codePage = CodePage::forCharset(parameter);
        } else if (word == "froman") {
            m_fonts[m_fontEntry].hint = QFont::Serif;
        } else if (word == "fswiss") {
            m_fonts[m_fontEntry].hint = QFont::SansSerif;
        } else if (word == "fmodern") {
            m_fonts[m_fontEntry].hint = QFont::TypeWriter;
        }
        return;
    }
    if (state().destination == Destination::ColorTable) {
        const int component = std::clamp(parameter, 0, 255);
        if (word == "red")
            m_colorEntry.red = component;
        else if (word == "green")
            m_colorEntry.green = component;
        else if (word == "blue")
            m_colorEntry.blue = component;
        else
            return;
        m_colorEntry.set = true;
        return;
    }
    if (applyNumberingWord(word, parameter))
        return;
    if (applyCharWord(word, hasParameter, parameter))
        return;
    if (applyParaWord(word, hasParameter, parameter))
        return;
    if (word == "ansicpg") {
        m_ansiCodePage = parameter;
    } else if (word == "pc") {
        m_ansiCodePage = 437;
    } else if (word == "pca") {
        m_ansiCodePage = 850;
    } else if (word == "deff") {
        m_defaultFont = parameter;
    } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
        endParagraph();
    }
}

bool Builder::applyDestination(std::string_view word)
{
    // What these hold is never part of the shown text: document information, styles, pictures,
    // headers and footers, notes, the lists' own definitions, embedded data.
    static constexpr std::array<std::string_view, 46> kHidden{
        "info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "objdata", "themedata", "colorschememapping", "datastore",
        "latentstyles", "listtable", "listoverridetable", "rsidtbl", "revtbl", "filetbl", "generator",
        "xmlnstbl", "mmathPr", "userprops", "docvar", "pntxta", "pntxtb", "bkmkstart", "bkmkend", "xe",
        "tc", "txe", "rxe", "annotation", "atnid", "atnauthor", "template", "nonshppict", "shpinst", "sp",
        "fldtype", "comment", "operator", "title"};
    if (std::find(kHidden.begin(), kHidden.end(), word) != kHidden.end()) {
        state().destination = Destination::Skip;
    } else if (word == "fonttbl") {
        state().destination = Destination::FontTable;
    } else if (word == "colortbl") {
        state().destination = Destination::ColorTable;
        m_colors.clear();
        m_colorEntry = {};
    } else if (word == "fldinst") {
        state().destination = Destination::FieldInstruction;
        m_fieldInstruction.clear();
    } else if (word == "fldrslt") {
        state().destination = Destination::Text;
        state().link = HyperlinkTarget(m_fieldInstruction);
    } else if (word == "pntext" || word == "listtext") {
        state().destination = Destination::ListMarker;
        m_markerSeen = true;
        m_marker.clear();
    } else if (word == "pn") {
        state().destination = Destination::ListNumbering;
    } else {
        return false;
    }
    return true;
}

bool Builder::applyNumberingWord(std::string_view word, std::int32_t parameter)
{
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
        state().para.listLevel = std::clamp(parameter - 1, 0, kMaxListLevel);
    else
        return state().destination == Destination::ListNumbering;
    return true;
}

bool Builder::applyCharWord(std::string_view word, bool hasParameter, std::int32_t parameter)
{
    CharProps& chars = state().chars;
    const bool on = !hasParameter || parameter != 0;
    if (word == "plain")
        chars = CharProps{};
    else if (word == "b")
        chars.bold = on;
    else if (word == "i")
        chars.italic = on;
    else if (word == "strike" || word == "striked")
        chars.strike = on;
    else if (word == "ulnone")
        chars.underline = false;
    else if (word.starts_with("ul") && word != "ulc")
        chars.underline = on;
    else if (word == "v")
        chars.hidden = on;
    else if (word == "fs")
        chars.halfPoints = hasParameter ? std::clamp(parameter, 2, 2000) : 24;
    else if (word == "cf")
        chars.color = parameter;
    else if (word == "highlight" || word == "cb" || word == "chcbpat")
        chars.highlight = parameter;
    else if (word == "f")
        chars.font = parameter;
    else if (word == "super")
        chars.script = 1;
    else if (word == "sub")
        chars.script = -1;
    else if (word == "nosupersub")
        chars.script = 0;
    else
        return false;
    return true;
}

bool Builder::applyParaWord(std::string_view word, bool hasParameter, std::int32_t parameter)
{
    ParaProps& para = state().para;
    // Indents beyond two feet are damage, not layout.
    const int twips = std::clamp(parameter, -31680, 31680);
    if (word == "pard")
        para = ParaProps{};
    else if (word == "ql")
        para.align = Qt::AlignLeft;
    else if (word == "qc")
        para.align = Qt::AlignHCenter;
    else if (word == "qr")
        para.align = Qt::AlignRight;
    else if (word == "qj" || word == "qd")
        para.align = Qt::AlignJustify;
    else if (word == "li" || word == "lin")
        para.left = twips;
    else if (word == "ri" || word == "rin")
        para.right = twips;
    else if (word == "fi")
        para.firstLine = twips;
    else if (word == "sb")
        para.before = std::max(twips, 0);
    else if (word == "sa")
        para.after = std::max(twips, 0);
    else if (word == "outlinelevel")
        para.outlineLevel = hasParameter ? parameter : -1;
    else if (word == "ilvl")
        para.listLevel = std::clamp(parameter, 0, kMaxListLevel);
    else if (word == "ls")
        para.listId = parameter;
    else
        return false;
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

bool Builder::skippingFallback()
{
    if (m_fallbackLeft <= 0)
        return false;
    --m_fallbackLeft;
    return true;
}

void Builder::addText(std::string_view bytes)
{
    const auto skipped = std::min(bytes.size(), static_cast<std::size_t>(std::max(m_fallbackLeft, 0)));
    m_fallbackLeft -= static_cast<int>(skipped);
    bytes.remove_prefix(skipped);
    // Control bytes are not text; a run without them, the common case, goes in at once.
    const bool clean = std::none_of(bytes.begin(), bytes.end(), [](char byte) {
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
    flushBytes();
    m_text.append(c);
}

const CodePage& Builder::codePage()
{
    int number = m_ansiCodePage;
    const int font = state().chars.font >= 0 ? state().chars.font : m_defaultFont;
    if (const auto it = m_fonts.find(font); it != m_fonts.end() && it->second.codePage != 0)
        number = it->second.codePage;
    auto it = m_codePages.find(number);
    if (it == m_codePages.end())
        it = m_codePages.emplace(number, CodePage(number)).first;
    return it->second;
}

void Builder::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    m_text.append(codePage().decode(m_bytes));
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
        if (!state().chars.hidden)
            m_cursor.insertText(text, charFormat());
        break;
    case Destination::FontTable:
        for (const QChar c : text) {
            if (c == u';') {
                m_fonts[m_fontEntry].name = m_fontName.trimmed();
                m_fontName.clear();
            } else {
                m_fontName.append(c);
            }
        }
        break;
    case Destination::ColorTable:
        for (const QChar c : text) {
            if (c == u';') {
                m_colors.push_back(m_colorEntry);
                m_colorEntry = {};
            }
        }
        break;
    case Destination::FieldInstruction:
        m_fieldInstruction.append(text);
        break;
    case Destination::ListMarker:
        m_marker.append(text);
        break;
    default:
        break;
    }
}

QTextCharFormat Builder::charFormat()
{
    const CharProps& chars = state().chars;
    QTextCharFormat format;
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.script != 0)
        format.setVerticalAlignment(chars.script > 0 ? QTextCharFormat::AlignSuperScript
                                                     : QTextCharFormat::AlignSubScript);
    const auto colorAt = [this](int index) -> QColor {
        if (index <= 0 || static_cast<std::size_t>(index) >= m_colors.size() || !m_colors[index].set)
            return {};
        const ColorEntry& entry = m_colors[index];
        return QColor(entry.red, entry.green, entry.blue);
    };
    if (const QColor color = colorAt(chars.color); color.isValid())
        format.setForeground(color);
    if (const QColor color = colorAt(chars.highlight); color.isValid())
        format.setBackground(color);
    const int font = chars.font >= 0 ? chars.font : m_defaultFont;
    if (const auto it = m_fonts.find(font); it != m_fonts.end() && !it->second.name.isEmpty()) {
        format.setFontFamilies({it->second.name});
        format.setFontStyleHint(it->second.hint);
    }
    if (!state().link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(state().link);
    }
    return format;
}

void Builder::endParagraph()
{
    if (state().destination != Destination::Text)
        return;
    finishBlock();
    m_cursor.insertBlock(QTextBlockFormat(), charFormat());
}

// Gives the paragraph that ends here its format, from the state in force at its end, as RTF has it.
void Builder::finishBlock()
{
    const ParaProps& para = state().para;
    const bool listItem = m_markerSeen || para.listId > 0;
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
    if (para.outlineLevel >= 0 && para.outlineLevel < 6)
        format.setHeadingLevel(para.outlineLevel + 1);
    m_cursor.setBlockFormat(format);

    if (!listItem) {
        m_lists.fill(nullptr);
    } else {
        const int level = para.listLevel;
        ListKind kind = m_numbering != ListKind::None ? m_numbering : KindOfMarker(m_marker);
        for (int deeper = level + 1; deeper <= kMaxListLevel; ++deeper)
            m_lists[deeper] = nullptr;
        QTextList*& list = m_lists[level];
        if (list != nullptr && m_listKinds[level] == kind && m_listIds[level] == para.listId
            && m_listItems[level] < kMaxListItems) {
            list->add(m_cursor.block());
            ++m_listItems[level];
        } else {
            QTextListFormat listFormat;
            listFormat.setStyle(StyleOf(kind));
            listFormat.setIndent(level + 1);
            list = m_cursor.createList(listFormat);
            m_listKinds[level] = kind;
            m_listIds[level] = para.listId;
            m_listItems[level] = 1;
        }
    }
    m_markerSeen = false;
    m_marker.clear();
    m_numbering = ListKind::None;
}

} // namespace

void BuildDocument(std::string_view rtf, QTextDocument& document)
{
    Builder(document).build(rtf);
}

} // namespace kestrova::ui::help
