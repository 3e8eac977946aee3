// A memo's text as the user typed it, as the bytes that are sent.
#include "app/kit/memotext.h"
#include "app/kit/localetext.h"

#include <QPlainTextEdit>
#include <QTextDocument>

std::string MemoBytes(const QPlainTextEdit &memo) {
    // Raw text, not toPlainText(): that one turns a no-break space into a plain one.
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return toLocaleBytes(text);
}
