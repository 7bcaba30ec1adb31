// Damaged, hostile and random input: the reader shows what it can and never fails.
#include "RtfReader.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace kestrova::ui::help {
namespace {

// Uses a new document for each call, so no input can be affected by the one before.
QString ReadShown(const QByteArray& bytes)
{
    QTextDocument document;
    ReadRichText(bytes, document);
    return document.toPlainText();
}

TEST(ReaderRobustness, ShowsTextBelowAHundredThousandNestedGroups)
{
    // Deep enough that a reader calling itself once for each group would risk running out of
    // stack. The space after \b only ends the control word; the one before "after" is text, hence
    // "deep after".
    constexpr int kDepth = 100'000;
    const QByteArray open(kDepth, '{');
    const QByteArray close(kDepth, '}');
    EXPECT_EQ(ReadShown("{\\rtf1 " + open + "\\b deep" + close + " after}"), "deep after");
    // Unclosed, and the deep state is still the one in force.
    EXPECT_EQ(ReadShown("{\\rtf1 " + open + "{\\*\\x " + open + "gone"), "");
}

TEST(ReaderRobustness, KeepsGroupStateRightAcrossTheDepthThatIsNotKept)
{
    // Past the kept depth, groups share state: leaving them must still land in the right group.
    const QByteArray open(1000, '{');
    const QByteArray close(1000, '}');
    QTextDocument document;
    ReadRichText("{\\rtf1 {\\b " + open + "x" + close + "y}z}", document);
    ASSERT_EQ(document.toPlainText(), "xyz");
    QTextCursor cursor(&document);
    // charFormat() describes the character before the cursor, so position 2 asks about "y" and
    // position 3 about "z".
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << "y is inside the bold group";
    cursor.setPosition(3);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Normal) << "z is outside it";
}

TEST(ReaderRobustness, TakesHugeAndMalformedParametersInItsStride)
{
    const char* const inputs[] = {
        "{\\rtf1\\fs99999999999999999999 a\\fs-5 b\\uc99999999\\u65 c\\u99999999999 d}",
        "{\\rtf1\\li-99999999\\fi99999999\\sb-1\\ilvl-7\\ls-1\\pnlvl999 e\\par}",
        "{\\rtf1\\bin99999999999 lost}",
        "{\\rtf1\\bin-5 f}",
        "{\\rtf1\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa g\\'zz\\'4 h\\",
        "{\\rtf1{\\colortbl\\red999;}{\\fonttbl\\f-3\\fcharset-1 x;}\\cf-1\\f-3\\cf1 i}",
        "{\\rtf1\\ansicpg-1\\'e9\\ansicpg99999\\'e9\\ansicpg65001\\'c3\\'a9\\ansicpg932\\'82}",
    };
    // What these show is left open, as long as nothing is thrown.
    for (const char* input : inputs)
        EXPECT_NO_THROW(ReadShown(input)) << input;
    // The length given to \bin runs far past the end, so all that is left counts as binary data
    // and no text remains.
    EXPECT_EQ(ReadShown("{\\rtf1\\bin99999999999 lost}"), "");
}

// Small mutations of well-formed documents find the reader's corners far faster than random
// bytes: flips, cuts, copies of slices, and RTF tokens dropped in at random places.
class Mutator {
public:
    // One seed gives one series of mutations, so a failing round can be repeated. The standard
    // does not fix the results of uniform_int_distribution, so another standard library may give
    // another series.
    explicit Mutator(std::uint32_t seed)
        : m_random(seed)
    {
    }

    QByteArray mutate(QByteArray input)
    {
        const int steps = 1 + pick(8);
        for (int step = 0; step < steps; ++step) {
            // An index of an existing byte, or 0 when the input is empty. Inserting and cutting
            // accept both; only the write to a single byte has to check for empty.
            const qsizetype at = input.isEmpty() ? 0 : pick(static_cast<int>(input.size()));
            switch (pick(6)) {
            case 0:
                if (!input.isEmpty())
                    input[at] = static_cast<char>(pick(256));
                break;
            case 1:
                input.remove(at, pick(16));
                break;
            case 2:
                input.insert(at, kTokens[pick(static_cast<int>(kTokens.size()))]);
                break;
            case 3:
                // The slice is 0 to 63 bytes, fewer near the end. mid() makes a copy, so inserting
                // it into its own source is fine.
                input.insert(at, input.mid(pick(static_cast<int>(input.size()) + 1), pick(64)));
                break;
            case 4:
                // Up to 299 braces of one kind, to push the depth up or to close more groups than
                // are open.
                input.insert(at, QByteArray(pick(300), pick(2) != 0 ? '{' : '}'));
                break;
            default:
                input.truncate(at);
                break;
            }
        }
        return input;
    }

private:
    // A number from 0 to n - 1. The distribution needs its lower bound not to be above its upper
    // one, so n of 0 or less gives 0 without touching the generator.
    int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    static constexpr std::array<const char*, 24> kTokens{
        "{", "}", "\\", "\\*", "\\'", "\\'e9", "\\u-1", "\\u8364?", "\\uc5", "\\bin5 ", "\\par ",
        "{\\pntext x}", "{\\listtext 1.\\tab}", "\\ls1\\ilvl8", "{\\field{\\*\\fldinst HYPERLINK ",
        "{\\fldrslt ", "\\ansicpg1251", "{\\fonttbl\\f1\\fcharset128 a;}", "{\\colortbl;\\red1;}",
        "\\cf1\\f1", "\\pard\\plain", "{\\pict ", "\\fs-1", "\\b\\i\\ul\\strike"};
    std::mt19937 m_random;
};

// Sorted by name, so that a seed keeps its index whatever order the file system lists. Files that
// cannot be opened are left out, and a missing folder gives an empty list; the caller checks the
// count.
std::vector<QByteArray> Corpus()
{
    std::vector<QByteArray> inputs;
    const QDir folder(QStringLiteral(KESTROVA_FUZZ_CORPUS_DIR));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            inputs.push_back(file.readAll());
    }
    return inputs;
}

TEST(ReaderRobustness, ReadsTheSeedCorpusAndTwentyThousandMutationsOfIt)
{
    const std::vector<QByteArray> seeds = Corpus();
    ASSERT_GE(seeds.size(), 5U);
    for (const QByteArray& seed : seeds)
        ReadShown(seed);

    Mutator mutator(20240611);
    std::mt19937 choose(7);
    for (int round = 0; round < 20'000; ++round) {
        // size() - 1 would wrap around for an empty corpus; the ASSERT_GE above rules that out.
        const QByteArray& seed = seeds[std::uniform_int_distribution<std::size_t>(0, seeds.size() - 1)(choose)];
        const QByteArray input = mutator.mutate(seed);
        // characterCount() is 1 even for an empty document, because of its closing paragraph mark,
        // hence the + 1 in the limit.
        QTextDocument document;
        ReadRichText(input, document);
        // One character or paragraph per byte read at most: nothing grows beyond the input.
        ASSERT_LE(document.characterCount(), input.size() + 1) << "round " << round;
    }
}

} // namespace
} // namespace kestrova::ui::help
