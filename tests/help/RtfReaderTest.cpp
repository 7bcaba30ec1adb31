/*
 * Checks what ReadRichText makes of RTF bytes in a QTextDocument: the text, the formats of
 * characters and paragraphs, lists and links. Each test reads small snippets and then looks into
 * the document. ShownText gives the whole stored text for comparison, while FormatOf and BlockOf
 * find a word and return the format or the paragraph there. They take the first match, so a word
 * looked up must not turn up earlier in its snippet. In the tables a failing EXPECT names its row
 * and lets the other rows run.
 */
#include "RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kestrova::ui::help {
namespace {

// The text as stored: unlike toPlainText(), it keeps line separators and no-break spaces.
QString ShownText(const QTextDocument& document)
{
    // toRawText() marks the end of a paragraph with U+2029, made "\n" here so that expected texts
    // are easy to write; U+2028 stays, which tells a \line from a \par. A closing \par leaves an
    // empty last paragraph, so "One\par Two\par" reads "One\nTwo\n".
    return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// The character format at the first letter of `word` in the document.
QTextCharFormat FormatOf(QTextDocument& document, const QString& word)
{
    // find() ignores case and takes the first match: "under" finds the word itself only because it
    // comes before "notunder".
    const QTextCursor found = document.find(word);
    // The empty format lets the caller go on, so one missing word does not hide the results for
    // the others.
    if (found.isNull()) {
        ADD_FAILURE() << "not shown: " << word.toStdString();
        return {};
    }
    QTextCursor at(&document);
    // charFormat() describes the character before the cursor, hence the + 1. Without it, "light"
    // in "heavylight" would get the format of the bold "y".
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// Returns the paragraph that holds the first match. For a word not found the failure is recorded
// and the block is an invalid one, which has no list and a default format.
QTextBlock BlockOf(QTextDocument& document, const QString& word)
{
    const QTextCursor found = document.find(word);
    EXPECT_FALSE(found.isNull()) << "not shown: " << word.toStdString();
    return found.block();
}

// `rtf` is handed over as a C string, so a snippet cannot hold a zero byte. `shown` is UTF-16 and
// is compared with the result of ShownText.
struct TextCase {
    const char* name;
    const char* rtf;
    const char16_t* shown;
};

TEST(RtfReader, ShowsTheTextOfEachSnippetAsWritten)
{
    const TextCase cases[] = {
        {"paragraphs", R"({\rtf1\ansi One\par Two\par})", u"One\nTwo\n"},
        {"line break and tab", R"({\rtf1 a\line b\tab c})", u"a\u2028b\tc"},
        {"escaped braces and backslash", R"({\rtf1 \{x\} \\y})", u"{x} \\y"},
        {"line ends in the file are not text", "{\\rtf1 ab\r\ncd}", u"abcd"},
        {"space after a control word is its delimiter", R"({\rtf1\b  two})", u" two"},
        {"named characters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~})",
         u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0"},
        {"hex escapes default to Windows-1252", R"({\rtf1\ansi caf\'e9 \'80\'96})", u"café €–"},
        {"ansicpg chooses the code page", R"({\rtf1\ansi\ansicpg1251 \'c0\'e1})", u"Аб"},
        {"a font's charset chooses its code page",
         R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}a{\f1\'c0}b})", u"aАb"},
        {"unicode escape skips one fallback character", R"({\rtf1 \u8364?x})", u"€x"},
        {"uc sets how many fallback characters are skipped", R"({\rtf1\uc2 \u8364\'80\'80x})", u"€x"},
        {"uc0 skips nothing", R"({\rtf1\uc0\u8364 x})", u"€x"},
        {"negative unicode values are 16-bit", R"({\rtf1 \u-3913?})", u"\uF0B7"},
        {"surrogate pairs make one character", R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
        {"fallback skipping ends with the group", R"({\rtf1\uc3 {\u8364 a}b})", u"€b"},
        {"ignorable destinations are skipped", R"({\rtf1 a{\*\generator Writer 7;}{\*\unknownthing hidden}b})",
         u"ab"},
        {"info, stylesheet, headers and footers are skipped",
         R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s1 Heading 1;}}{\header H}{\footer F}{\headerl L}body})",
         u"body"},
        {"pictures are skipped, binary data by its length", R"({\rtf1 a{\pict\pngblip\bin4 }}{x}b})", u"ab"},
        {"hidden text is not shown", R"({\rtf1 a{\v secret}b})", u"ab"},
        {"a field shows its result, not its instruction",
         R"({\rtf1 {\field{\*\fldinst{HYPERLINK "https://example.org/"}}{\fldrslt{site}}}})", u"site"},
        {"stray closing braces lose nothing after them", R"({\rtf1 a}}} b})", u"a b"},
        {"a truncated document shows what was read", R"({\rtf1{\b bold te)", u"bold te"},
        {"text without the rtf header is plain text", "{not rtf} \\b x\r\ny", u"{not rtf} \\b x\ny"},
        {"plain text that is not UTF-8 reads as Windows-1252", "caf\xe9 \x80", u"café €"},
        {"plain UTF-8 text", "caf\xc3\xa9", u"café"},
    };
    for (const TextCase& c : cases) {
        QTextDocument document;
        ReadRichText(QByteArray(c.rtf), document);
        EXPECT_EQ(ShownText(document), QString::fromUtf16(c.shown)) << c.name;
    }
}

TEST(RtfReader, AppliesCharacterFormatsToTheirText)
{
    // \fs counts half points, so \fs20 is 10 points and \fs36 is 18. The colour table opens with
    // an empty entry, number 0, which makes \cf1 the red and \cf2 the dark blue; \cf9 is not in
    // the table and must set no colour. Line ends between the rows are not text.
    const QByteArray rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\fmodern Courier New;}}
{\colortbl;\red255\green0\blue0;\red0\green0\blue160;}
\fs20 plain {\b bold} {\i italic} {\ul under} {\ulw words}{\ul0 notunder} {\strike struck}
{\fs36 big} {\cf1 red} {\cf2 navy} {\f1 mono} {\highlight2 marked} {\b\i\plain reset} {\b heavy\b0 light}
{\super up} {\cf9 nocolour}})";
    QTextDocument document;
    ReadRichText(rtf, document);

    // A word and what must hold for its format. A word may have several rows, as "plain" has for
    // its weight and size and then for its font.
    struct Check {
        const char* word;
        std::function<bool(const QTextCharFormat&)> holds;
    };
    // "reset" expects 12 points, not the 10 in force around it: \plain goes back to RTF's default
    // of 24 half points. "plain" expects Arial although no \f precedes it, because \deff0 names
    // font 0.
    const Check checks[] = {
        {"plain", [](const auto& f) { return f.fontWeight() == QFont::Normal && !f.fontItalic() && f.fontPointSize() == 10; }},
        {"bold", [](const auto& f) { return f.fontWeight() == QFont::Bold; }},
        {"italic", [](const auto& f) { return f.fontItalic() && f.fontWeight() == QFont::Normal; }},
        {"under", [](const auto& f) { return f.fontUnderline(); }},
        {"words", [](const auto& f) { return f.fontUnderline(); }},
        {"notunder", [](const auto& f) { return !f.fontUnderline(); }},
        {"struck", [](const auto& f) { return f.fontStrikeOut(); }},
        {"big", [](const auto& f) { return f.fontPointSize() == 18; }},
        {"red", [](const auto& f) { return f.foreground().color() == QColor(255, 0, 0); }},
        {"navy", [](const auto& f) { return f.foreground().color() == QColor(0, 0, 160); }},
        {"nocolour", [](const auto& f) { return !f.hasProperty(QTextFormat::ForegroundBrush); }},
        {"mono", [](const auto& f) { return f.fontFamilies().toStringList() == QStringList{"Courier New"}; }},
        {"plain", [](const auto& f) { return f.fontFamilies().toStringList() == QStringList{"Arial"}; }},
        {"marked", [](const auto& f) { return f.background().color() == QColor(0, 0, 160); }},
        {"reset", [](const auto& f) { return f.fontWeight() == QFont::Normal && !f.fontItalic() && f.fontPointSize() == 12; }},
        {"heavy", [](const auto& f) { return f.fontWeight() == QFont::Bold; }},
        {"light", [](const auto& f) { return f.fontWeight() == QFont::Normal; }},
        {"up", [](const auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
    };
    for (const Check& check : checks)
        EXPECT_TRUE(check.holds(FormatOf(document, check.word))) << check.word;
}

TEST(RtfReader, GivesEachParagraphTheFormatInForceAtItsEnd)
{
    // The heading's \par stands inside the braces, so its outline level, bold and size are still
    // in force when the paragraph ends. The \pard that opens each of the other lines clears what
    // the line before it set.
    const QByteArray rtf = R"({\rtf1
\pard\qc centred\par
\pard\qr right\par
\pard\qj justified\par
\pard\li720\ri360\fi-360\sb120\sa240 indented\par
{\pard\outlinelevel0\b\fs32 Heading\par}
\pard plain\par})";
    QTextDocument document;
    ReadRichText(rtf, document);

    // The mask leaves out the vertical flags that an alignment can also carry.
    EXPECT_EQ(BlockOf(document, "centred").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(BlockOf(document, "right").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(BlockOf(document, "justified").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    const QTextBlockFormat indented = BlockOf(document, "indented").blockFormat();
    // Twips become pixels at 15 to one (1440 and 96 to the inch): \li720 gives 48, \ri360 gives
    // 24, \fi-360 gives -24, \sb120 gives 8 and \sa240 gives 16.
    EXPECT_DOUBLE_EQ(indented.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(indented.rightMargin(), 24);
    EXPECT_DOUBLE_EQ(indented.textIndent(), -24);
    EXPECT_DOUBLE_EQ(indented.topMargin(), 8);
    EXPECT_DOUBLE_EQ(indented.bottomMargin(), 16);
    // \outlinelevel counts from 0 and Qt's heading levels from 1; 0 in Qt means no heading, as the
    // paragraph after it must have.
    EXPECT_EQ(BlockOf(document, "Heading").blockFormat().headingLevel(), 1);
    const QTextBlockFormat plain = BlockOf(document, "plain").blockFormat();
    EXPECT_EQ(plain.headingLevel(), 0);
    EXPECT_DOUBLE_EQ(plain.leftMargin(), 0);
    EXPECT_EQ(plain.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Every snippet has the same four paragraphs, "before", "first", "second" and "after", so that one
// set of checks fits all writers.
struct ListCase {
    const char* writer;
    const char* rtf;
    QTextListFormat::Style style;
};

TEST(RtfReader, ReadsListsAsTheCommonWordProcessorsWriteThem)
{
    const ListCase cases[] = {
        {"WordPad bullets",
         R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}before\par
\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-720\li720 first\par
{\pntext\f1\'B7\tab}second\par
\pard after\par})",
         QTextListFormat::ListDisc},
        {"WordPad numbers",
         R"({\rtf1 before\par
\pard{\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}}\fi-360\li720 first\par
{\pntext\f0 2.\tab}second\par
\pard after\par})",
         QTextListFormat::ListDecimal},
        {"LibreOffice numbers",
         R"({\rtf1{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0{\leveltext\'02\'00.;}}\listid1}}
{\*\listoverridetable{\listoverride\listid1\ls1}}before\par
{\listtext\pard\plain 1.\tab}\ilvl0\ls1\li720\fi-360 first\par
{\listtext\pard\plain 2.\tab}\ilvl0\ls1\li720\fi-360 second\par
\pard after\par})",
         QTextListFormat::ListDecimal},
        {"Word bullets",
         R"({\rtf1 before\par
{\listtext\pard\plain\ltrpar \f3\fs24 \u8226\'95\tab}\ls2\ilvl0 first\par
{\listtext\pard\plain\ltrpar \f3\fs24 \u8226\'95\tab}\ls2\ilvl0 second\par
\pard after\par})",
         QTextListFormat::ListDisc},
    };
    for (const ListCase& c : cases) {
        QTextDocument document;
        ReadRichText(QByteArray(c.rtf), document);
        EXPECT_EQ(ShownText(document), "before\nfirst\nsecond\nafter\n") << c.writer << ": markers are drawn, not text";
        QTextList* const list = BlockOf(document, "first").textList();
        // An ASSERT, because the checks below use the pointer.
        ASSERT_NE(list, nullptr) << c.writer;
        EXPECT_EQ(list->format().style(), c.style) << c.writer;
        // Two lists of one item each would show the same text, but a numbered one would then start
        // again at 1.
        EXPECT_EQ(BlockOf(document, "second").textList(), list) << c.writer << ": one list";
        EXPECT_EQ(list->count(), 2) << c.writer;
        // The paragraphs around the list must stay out of it: "before" comes ahead of the first
        // marker, and the \pard before "after" ends the list.
        EXPECT_EQ(BlockOf(document, "before").textList(), nullptr) << c.writer;
        EXPECT_EQ(BlockOf(document, "after").textList(), nullptr) << c.writer;
    }
}

TEST(RtfReader, NestsListsByLevelAndKeepsCountingAfterASubList)
{
    // There is no list table here, so the level comes from \ilvl and the kind from the markers;
    // \'95 is the bullet in Windows-1252.
    const QByteArray rtf = R"({\rtf1
{\listtext 1.\tab}\ls1\ilvl0 one\par
{\listtext \'95\tab}\ls1\ilvl1 sub\par
{\listtext 2.\tab}\ls1\ilvl0 two\par})";
    QTextDocument document;
    ReadRichText(rtf, document);
    QTextList* const outer = BlockOf(document, "one").textList();
    QTextList* const inner = BlockOf(document, "sub").textList();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(outer, inner);
    EXPECT_GT(inner->format().indent(), outer->format().indent());
    // The same list object as for "one": the deeper item between them must not end the outer list.
    EXPECT_EQ(BlockOf(document, "two").textList(), outer);
    // itemNumber() counts from 0, so 1 is the second item. "sub" belongs to the other list and
    // does not count.
    EXPECT_EQ(outer->itemNumber(BlockOf(document, "two")), 1);
}

TEST(RtfReader, MakesHyperlinkResultsIntoLinks)
{
    const QByteArray rtf = R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "https://example.org/a?b=1"}}{\fldrslt{\ul the page}}} now})";
    QTextDocument document;
    ReadRichText(rtf, document);
    const QTextCharFormat link = FormatOf(document, "the page");
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), "https://example.org/a?b=1");
    EXPECT_FALSE(FormatOf(document, "now").isAnchor());
}

TEST(RtfReader, ReplacesWhatTheDocumentHeld)
{
    QTextDocument document;
    // The first text is bold, so that a format left over from it would show in the second. If the
    // reader added to the document instead of replacing it, the text would be "firstsecond".
    ReadRichText(R"({\rtf1 {\b first}})", document);
    ReadRichText(R"({\rtf1 second})", document);
    EXPECT_EQ(ShownText(document), "second");
    EXPECT_EQ(FormatOf(document, "second").fontWeight(), QFont::Normal);
}

} // namespace
} // namespace kestrova::ui::help
