/*
 * Builds the proposed picture name in one pass: the title loses its own range, is cleaned and cut,
 * and is then joined behind the market label and the dates. The overload for a chart option only
 * looks up the title and hands it on.
 */
#include "ChartPictureName.h"

#include "TextHelpers.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace chartpicture {

namespace {
// Enough for every chart's own title with a holder's or an institution's name; a file name of
// the system holds 255 bytes, three for each Chinese character.
constexpr int kLongestTitle = 60;
} // namespace

QString fileName(const QString &title, const QString &from, const QString &to)
{
    static const QRegularExpression rangeInTitle(QStringLiteral("^\\s*从\\s*\\S+?\\s*期\\s*到\\s*\\S+?\\s*期"));
    QString shown = title;
    // Without a first date the range stays in the title, since the name would otherwise lose the
    // start date altogether.
    if (!from.isEmpty())
        shown.remove(rangeInTitle);
    shown = fileNameText(shown).simplified();
    if (shown.size() > kLongestTitle)
        shown = shown.left(kLongestTitle).trimmed();
    QString dates;
    if (!from.isEmpty() && (to.isEmpty() || to == from))
        dates = from + QStringLiteral("期 ");
    else if (!from.isEmpty())
        dates = from + QStringLiteral("期 ~ ") + to + QStringLiteral("期 ");
    else if (!to.isEmpty())
        dates = to + QStringLiteral("期 ");
    dates = fileNameText(dates);
    // With an empty title the trim drops the blank that ends the dates, so "2026-06-30期 " gives
    // "2026-06-30期.png".
    QString name = (getMarketLabel() + dates + shown).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("图表");
    return name + QStringLiteral(".png");
}

QString optionTitle(const QJsonObject &option)
{
    const QJsonValue title = option.value(QStringLiteral("title"));
    QJsonObject first = title.toObject();
    // An empty list, or a first entry that is no object, leaves an empty object and so an empty
    // title.
    if (title.isArray() && !title.toArray().isEmpty())
        first = title.toArray().at(0).toObject();
    return first.value(QStringLiteral("text")).toString();
}

QString fileName(const QJsonObject &option, const QString &from, const QString &to)
{
    return fileName(optionTitle(option), from, to);
}

} // namespace chartpicture
