/*
 * Keeps an SMS editor within its length limit and its font in step with whether it is empty,
 * changing the editor only where needed so that the slots can run on every text change.
 */
#include "forms/personal/smstexteditkit.h"

#include "common/SmsText.h"
#include "common/constants.h"

#include <QLabel>
#include <QTextCursor>
#include <QTextEdit>

namespace smsedit {

void applyLengthRule(QTextEdit *editor, QLabel *counter)
{
    const QString text = editor->toPlainText();
    if (text.size() > smstext::kMaxLength) {
        // The cursor stands behind the latest input, so it must be read before setPlainText moves
        // it.
        const QString cut = smstext::limitAtCursor(text, editor->textCursor().position());
        editor->setPlainText(cut); // re-enters through textChanged with a text within the limit
        editor->moveCursor(QTextCursor::End);
    }
    counter->setText(smstext::remainingText(editor->toPlainText().size()));
}

void applyFontStyle(QTextEdit *editor)
{
    QFont font = editor->font();
    const bool italic = editor->toPlainText().isEmpty();
    if (font.italic() != italic) {
        font.setItalic(italic);
        editor->setFont(font);
    }
}

void setUpFont(QTextEdit *editor)
{
    QFont font(FONT_FAMILY);
    font.setPixelSize(14);
    font.setItalic(true);
    editor->setFont(font);
}

} // namespace smsedit
