// The four help documents shipped beside the program read as rich text, with headings and lists.
#include "RtfReader.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <set>

namespace kestrova::ui::help {
namespace {

struct Shipped {
    const char* file;
    const char* title;
    std::vector<const char*> mentions;
};

TEST(HelpDocuments, EachReadsAsRichTextWithHeadingsListsAndItsSubject)
{
    const Shipped documents[] = {
        {"q1.hlp", "Web Sites", {"501", "CR LF", "chromium-driver", "geckodriver", "chromedriver"}},
        {"q2.hlp", "Cursor Moves", {"800 × 600", "10", "300", "Unchecked: jump", "Checked: path"}},
        {"q3.hlp", "General Settings", {"Chromium Turned Off", "60", "Start", "Stop", "Exit"}},
        {"Descrip.hlp", "Kestrova", {"MIT", "free software", "repository"}},
    };
    for (const Shipped& shipped : documents) {
        QFile file(QStringLiteral(KESTROVA_HELP_SOURCE_DIR "/") + shipped.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << shipped.file;
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith("{\\rtf1")) << shipped.file;

        QTextDocument document;
        ReadRichText(bytes, document);
        const QString text = document.toPlainText();
        EXPECT_FALSE(text.contains(u'\\')) << shipped.file << ": a control word leaked into the text";
        for (const char* mention : shipped.mentions)
            EXPECT_TRUE(text.contains(QString::fromUtf8(mention))) << shipped.file << " lacks " << mention;

        int headings = 0;
        std::set<QTextList*> lists;
        const QTextBlock first = document.firstBlock();
        EXPECT_EQ(first.blockFormat().headingLevel(), 1) << shipped.file;
        EXPECT_TRUE(first.text().contains(QString::fromUtf8(shipped.title))) << shipped.file;
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0) {
                ++headings;
                QTextCursor at(block);
                at.movePosition(QTextCursor::NextCharacter);
                EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold) << shipped.file << ": " << block.text().toStdString();
            }
            if (block.textList() != nullptr)
                lists.insert(block.textList());
        }
        EXPECT_GE(headings, 3) << shipped.file;
        EXPECT_GE(lists.size(), 1U) << shipped.file;
    }
}

} // namespace
} // namespace kestrova::ui::help
