// The four help documents shipped beside the program read as rich text, with headings and lists.
#include "RtfReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kestrova::ui::help {
namespace {

// Checks the help documents by reading each from the source tree, parsing it with ReadRichText
// into a fresh QTextDocument and examining the result, so no test depends on another. One test
// looks at structure and key words, one at single phrases that must be present or absent, one at
// the paragraphs that lead into lists, and the last at outdated wording, sentence by sentence. The
// expectations are tables inside the tests: a change to the help text or to the program's
// behaviour usually means a change to a row. This type is a row of the first table.
struct Shipped {
    const char* file;
    const char* title;
    std::vector<const char*> mentions;
};

TEST(HelpDocuments, EachReadsAsRichTextWithHeadingsListsAndItsSubject)
{
    // A document may have several rows, as q3.hlp does; it is then read and checked once for each.
    const Shipped documents[] = {
        {"q1.hlp", "Web Sites", {"501", "CR LF", "DevTools", "geckodriver", "Google Chrome"}},
        {"q2.hlp", "Cursor Moves", {"800 × 600", "10", "300", "Unchecked: jump", "Checked: path"}},
        {"q3.hlp", "General Settings", {"Chromium Turned Off", "60", "Start", "Stop", "Exit"}},
        {"q3.hlp", "General Settings", {"Keep to active hours", "Pause on battery", "Sat 22:00-02:00", "held: on battery",
                                        "Pause while another program is full screen", "--active-hours"}},
        {"Descrip.hlp", "Kestrova", {"MIT", "free software", "repository", "kestrova.conf", "Pause while I use the computer"}},
    };
    for (const Shipped& shipped : documents) {
        QFile file(QStringLiteral(KESTROVA_HELP_SOURCE_DIR "/") + shipped.file);
        // A failed ASSERT leaves the whole test, so the rows after an unreadable document are not
        // checked, whereas a failed EXPECT lets the loop go on.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << shipped.file;
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith("{\\rtf1")) << shipped.file;

        QTextDocument document;
        ReadRichText(bytes, document);
        const QString text = document.toPlainText();
        // This bars every backslash from the visible text, so a document cannot show one even on
        // purpose.
        EXPECT_FALSE(text.contains(u'\\')) << shipped.file << ": a control word leaked into the text";
        // Mentions go through fromUtf8 because some hold characters outside ASCII, such as the ×
        // in "800 × 600". The match is case-sensitive.
        for (const char* mention : shipped.mentions)
            EXPECT_TRUE(text.contains(QString::fromUtf8(mention))) << shipped.file << " lacks " << mention;

        int headings = 0;
        // The blocks of one list share a QTextList, so a set of the pointers counts lists and not
        // their items: a list of five items adds one.
        std::set<QTextList*> lists;
        const QTextBlock first = document.firstBlock();
        EXPECT_EQ(first.blockFormat().headingLevel(), 1) << shipped.file;
        EXPECT_TRUE(first.text().contains(QString::fromUtf8(shipped.title))) << shipped.file;
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0) {
                ++headings;
                // charFormat() describes the character just before the cursor, so the cursor steps
                // over the heading's first character and the weight is read from that one.
                QTextCursor at(block);
                at.movePosition(QTextCursor::NextCharacter);
                EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold) << shipped.file << ": " << block.text().toStdString();
            }
            if (block.textList() != nullptr)
                lists.insert(block.textList());
        }
        // The title is itself a heading of level 1, so three means the title and at least two
        // more.
        EXPECT_GE(headings, 3) << shipped.file;
        EXPECT_GE(lists.size(), 1U) << shipped.file;
    }
}

// What a document says about what the program does, in words a reader would look for.
TEST(HelpDocuments, SayHowIntervalsListFilesAndStopBehave)
{
    struct Claim {
        const char* file;
        const char* words;
        // True when the words must appear in the document, false when they must not.
        bool said;
    };
    // Old wording is often paired with its replacement: q1.hlp must say "rounded to the nearest
    // whole second" and must no longer say "not a whole number of seconds". Words have to lie
    // within one paragraph, since toPlainText() puts a line break between blocks.
    const Claim claims[] = {
        {"q1.hlp", "rounded to the nearest whole second", true},
        {"q1.hlp", "not a whole number of seconds", false},
        {"q1.hlp", "Spaces and tabs at the start and end of a line are removed", true},
        {"q1.hlp", "tabs and every other character are kept", false},
        {"q1.hlp", "byte-order mark", true},
        {"q1.hlp", "Browse like a person", true},
        {"q1.hlp", "It never follows a link to another site, a download, a link that opens a new window", true},
        {"q1.hlp", "never types and never sends a form", true},
        {"q3.hlp", "a cursor path that has begun finishes first, and then the run ends", true},
        {"q3.hlp", "ends the run at once", false},
        {"q3.hlp", "holds for that start only, and leaves the settings file as it is", true},
        {"q3.hlp", "takes effect the next time Kestrova starts", true},
        {"Descrip.hlp", "until --webdriver local", false},
        // The settings kept, the page's pointer, the holds and Stop, as they are now.
        {"Descrip.hlp", "Every setting of the windows but the pause", false},
        {"Descrip.hlp", "every other setting of the windows begins from the same value at each start", true},
        {"q2.hlp", "they reach whatever window lies under the pointer", false},
        {"q2.hlp", "its clicks stay in the page", true},
        {"q3.hlp", "an orange badge with two bars shows that it is held", true},
        {"q3.hlp", "the mouse you move to reach Stop stops the path at its next step", true},
    };
    for (const Claim& claim : claims) {
        QFile file(QStringLiteral(KESTROVA_HELP_SOURCE_DIR "/") + claim.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << claim.file;
        QTextDocument document;
        ReadRichText(file.readAll(), document);
        // One comparison serves both kinds of claim: for "ends the run at once", said is false, so
        // the test passes while contains() gives false and fails once the phrase comes back.
        EXPECT_EQ(document.toPlainText().contains(QString::fromUtf8(claim.words)), claim.said)
            << claim.file << (claim.said ? " does not say: " : " still says: ") << claim.words;
    }
}

// A paragraph that leads into a list with its colon is followed by that list, not by another
// paragraph put between them.
TEST(HelpDocuments, LeadEachListInWithTheParagraphJustBeforeIt)
{
    for (const char* name : {"q1.hlp", "q2.hlp", "q3.hlp", "Descrip.hlp"}) {
        QFile file(QStringLiteral(KESTROVA_HELP_SOURCE_DIR "/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QTextDocument document;
        ReadRichText(file.readAll(), document);
        // Stops one block early because each check looks at the following block. List items are
        // passed over, so an item may end with a colon; an empty paragraph before the list counts
        // as a block and fails.
        for (QTextBlock block = document.firstBlock(); block.next().isValid(); block = block.next())
            if (block.textList() == nullptr && block.text().trimmed().endsWith(u':')) {
                EXPECT_NE(block.next().textList(), nullptr)
                    << name << ": \"..." << block.text().right(80).toStdString() << "\" is followed by \""
                    << block.next().text().left(80).toStdString() << "...\", not by its list";
            }
    }
}

// Gives an empty string when the file cannot be opened, leaving the caller to report it.
QString PlainText(const char* name)
{
    QFile file(QStringLiteral(KESTROVA_HELP_SOURCE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    ReadRichText(file.readAll(), document);
    return document.toPlainText();
}

// The program's facts, each with the words that, all in one sentence of any document, would say
// what is no longer so, and what the document that tells of it says now.
TEST(HelpDocuments, DescribeTheMechanismsTheProgramHasNow)
{
    struct Fact {
        const char* fact;
        // Looked for in all four documents, while `says` is looked for in `file` alone. The words
        // count as stale only together: "browser" is fine by itself, but not in a sentence that
        // also has "does not begin".
        std::vector<const char*> stale;
        const char* file;
        const char* says;
    };
    const Fact facts[] = {
        {"Chromium and Google Chrome are driven over their own DevTools pipe", {"chromedriver"}, "q1.hlp",
         "DevTools pipe"},
        {"the package needs Chromium alone", {"chromium-driver"}, "q1.hlp", "apt-get install chromium"},
        {"only Firefox needs a WebDriver server", {"browser", "with its WebDriver server"}, "Descrip.hlp", "geckodriver"},
        {"with no browser to drive, the run ends with a message", {"browser", "does not begin"}, "q1.hlp",
         "and the run ends"},
        {"a closed browser window opens again at the next site change", {"Turned Off", "closed"}, "q3.hlp",
         "a new window at the next site change"},
        {"only a browser whose process has gone ends the program", {"Turned Off", "window"}, "q3.hlp", "process"},
        {"the browser's temporary folder is written besides the settings file", {"only file"}, "Descrip.hlp",
         "temporary folder"},
        {"the pause is a check box in the main window too", {"system tray", "remembered value"}, "q3.hlp",
         "WebSites frame"},
    };
    const char* documents[] = {"q1.hlp", "q2.hlp", "q3.hlp", "Descrip.hlp"};
    for (const char* name : documents) {
        const QString text = PlainText(name);
        ASSERT_FALSE(text.isEmpty()) << name;
        // A full stop ends a sentence only before white space or the end of the text, so the one
        // inside "q1.hlp" does not split it. The line break keeps headings and list items, which
        // may lack a full stop, from running into the next block.
        static const QRegularExpression kSentenceEnd(QStringLiteral("[.!?](\\s|$)|\\n"));
        for (const QString& sentence : text.split(kSentenceEnd, Qt::SkipEmptyParts)) {
            for (const Fact& fact : facts) {
                // Case is ignored so that a word opening a sentence still matches. all_of is true
                // for an empty list, so each fact needs at least one stale word, or every sentence
                // would fail.
                const bool stale = std::all_of(fact.stale.begin(), fact.stale.end(), [&](const char* words) {
                    return sentence.contains(QString::fromUtf8(words), Qt::CaseInsensitive);
                });
                EXPECT_FALSE(stale) << name << " says what is no longer so (" << fact.fact
                                    << "): " << sentence.toStdString();
            }
        }
    }
    // Unlike the stale words, these must match in case, and they may stand anywhere in the
    // document's text.
    for (const Fact& fact : facts)
        EXPECT_TRUE(PlainText(fact.file).contains(QString::fromUtf8(fact.says))) << fact.file << " does not say that "
                                                                                  << fact.fact;
}

} // namespace
} // namespace kestrova::ui::help
