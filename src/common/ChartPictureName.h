#pragma once
// The file name that 保存 in a chart's toolbox proposes for the chart's picture, in the pattern of
// the names the page's Excel exports propose: the share class of an A+B company ("【A股】"), the
// register date the chart shows ("2026-06-30期 ") or the first and last date of the range it
// shows ("2025-12-31期 ~ 2026-06-30期 "), what the chart shows, then ".png". A page gives the
// name to its chart view whenever it draws (WebAxWidget::setPictureName).
#include <QJsonObject>
#include <QString>

namespace chartpicture {

// `title` is what the chart shows ("持股比例", "张三 持股变化情况"); a title that names its range
// itself ("从2025-12-31期 到 2026-06-30期  股东趋势情况分析") loses that part, the name carries the
// dates. `from` alone (or equal to `to`) is one date; both empty give a name without a date.
// Characters a file name cannot hold ("/", "\", ":", "*", "?", quotes, "<", ">", "|", control
// characters) become "_", so a holder's or an institution's name keeps the file in the folder
// chosen; a very long title is cut.
QString fileName(const QString &title, const QString &from, const QString &to = QString());

// The same with the title the chart option carries (its "title" text; empty without one).
QString fileName(const QJsonObject &option, const QString &from, const QString &to = QString());

// The title text of a chart option ("title": {"text": ...}, or the first of a list of titles).
QString optionTitle(const QJsonObject &option);

} // namespace chartpicture
