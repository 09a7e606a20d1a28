#pragma once
// Rules of the SMS texts shared by the template editor and the send-SMS dialog: the
// 256-character limit applied at the cursor, the counter text, the recipients' numbering,
// the phone number rule and the choice of a template over a text the user typed.
#include <QList>
#include <QString>
#include <QStringList>

namespace smstext {

constexpr int kMaxLength = 256;     // UTF-16 characters of an SMS text or template
constexpr int kMaxTitleLength = 64; // characters of a template title

// The text cut back to kMaxLength: the characters beyond the limit are removed just before the
// cursor (what was typed or pasted last); a start before the text counts from its end.
// Texts within the limit come back unchanged.
QString limitAtCursor(const QString &text, int cursor);
// "剩余可输入" + (kMaxLength - length) + "个字".
QString remainingText(int length);

// The number of a recipient row added by hand: the largest number shown plus 1 (1 for none).
int nextRecipientNumber(const QList<int> &numbers);
// A mobile number as the service accepts it: eleven digits beginning with 13, 14, 15, 17 or 18.
bool isValidPhone(const QString &number);
// The numbers of the rows whose phone fails the rule, joined by "," in row order ("" when all
// pass).
QString failingRows(const QList<int> &numbers, const QStringList &phones);

// What choosing a template does to the text.
enum class TemplateChoice { Apply, Ask };
// Apply when the text is empty, still the last template applied, or already the template's
// content; Ask otherwise (the user's own text would be replaced).
TemplateChoice chooseTemplate(const QString &text, const QString &lastApplied, const QString &templateContent);

// The template editor's close check: true when closing must ask first ("Q0016").
bool closeNeedsQuestion(bool newTemplate, const QString &name, const QString &content, const QString &baseName,
                        const QString &baseContent);

} // namespace smstext
