#include "RtfReader.h"

#include "CodePage.h"
#include "RtfDocumentBuilder.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include <string_view>

namespace kestrova::ui::help {
namespace {

QString PlainText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = CodePage(1252).decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

bool StartsAsRichText(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view.trimmed().startsWith("{\\rtf");
}

} // namespace

void ReadRichText(const QByteArray& bytes, QTextDocument& document)
{
    document.clear();
    if (!StartsAsRichText(bytes)) {
        document.setPlainText(PlainText(bytes));
        return;
    }
    // A shown document is not edited, so it keeps no undo steps; and one edit block makes the
    // document take in the whole text at once instead of redoing its work after every insert.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    BuildDocument(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), document);
    edit.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

} // namespace kestrova::ui::help
