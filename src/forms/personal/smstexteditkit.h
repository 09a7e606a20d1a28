#pragma once
// The SMS text editor behaviour shared by the template editor and the send-SMS dialog: the
// 256-character limit at the cursor with its counter, and the italic placeholder look.
class QLabel;
class QTextEdit;

namespace smsedit {
// Cuts the editor's text back to the limit (what was typed or pasted last goes), leaves the
// cursor at the end after a cut, and writes the counter.
void applyLengthRule(QTextEdit *editor, QLabel *counter);
// Italic while the editor is empty, normal otherwise.
void applyFontStyle(QTextEdit *editor);
// The shared family at 14 pixels, italic (an empty editor).
void setUpFont(QTextEdit *editor);
} // namespace smsedit
