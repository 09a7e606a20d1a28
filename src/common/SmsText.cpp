#include "common/SmsText.h"

#include <QRegularExpression>

namespace smstext {

QString limitAtCursor(const QString &text, int cursor)
{
    const int n = text.size();
    if (n <= kMaxLength)
        return text;
    const int extra = n - kMaxLength;
    int start = cursor - extra;
    if (start < 0)
        start += n; // before the beginning: counted from the end of the text
    start = qBound(0, start, n - extra);
    QString cut = text;
    cut.remove(start, extra);
    return cut;
}

QString remainingText(int length)
{
    return QStringLiteral("剩余可输入") + QString::number(kMaxLength - length) + QStringLiteral("个字");
}

int nextRecipientNumber(const QList<int> &numbers)
{
    int top = 0;
    for (int n : numbers)
        top = qMax(top, n);
    return top + 1;
}

bool isValidPhone(const QString &number)
{
    // The service's own rule, kept as it is (the "|" inside the class is one more character
    // that can never appear in a number of digits).
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("^1[3|4|5|7|8][0-9]{9}$")));
    return pattern.match(number).hasMatch();
}

QString failingRows(const QList<int> &numbers, const QStringList &phones)
{
    QStringList failing;
    for (int i = 0; i < phones.size(); ++i)
        if (!isValidPhone(phones.at(i)))
            failing << QString::number(numbers.value(i));
    return failing.join(QLatin1Char(','));
}

TemplateChoice chooseTemplate(const QString &text, const QString &lastApplied, const QString &templateContent)
{
    if (text.isEmpty() || text == lastApplied || text == templateContent)
        return TemplateChoice::Apply;
    return TemplateChoice::Ask;
}

bool closeNeedsQuestion(bool newTemplate, const QString &name, const QString &content, const QString &baseName,
                        const QString &baseContent)
{
    if (newTemplate && name.isEmpty() && content.isEmpty())
        return false;
    return !(name == baseName && content == baseContent);
}

} // namespace smstext
