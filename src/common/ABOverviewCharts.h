#pragma once
// The holding pie of the A+B overview, built from query results without widgets: the holdings
// of the 100 largest A-share accounts, of the 100 largest B-share accounts and all others, as
// parts of the A+B total. The page writes it with chartJsonText and runs it through pie.html.
#include <QJsonObject>

// Slices in the order "其他股东", "B股\n百大股东", "A股\n百大股东" (others kept at 0 when
// the two top-100 holdings hold everything); no slices when the total is 0.
QJsonObject abOverviewPieOption(qint64 totalCount, qint64 aTop100, qint64 bTop100);
