#include "runtime/textbox.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace runtime {

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

QString TextBox::Text() const
{
    // The document keeps a paragraph separator between lines, and Shift+Enter puts a
    // line separator inside one; both are line breaks to the user.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // Qt inserts a tab when no other control would take the focus; this box never does.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace runtime
