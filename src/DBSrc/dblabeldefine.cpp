#include "dblabeldefine.h"

#include "DBSrc/Common/dbsql.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

QList<QCOM_HolderLabelItem *> dbLabelDefine::selectAllLabelInfoList()
{
    LOG_START("%s", "");
    QList<QCOM_HolderLabelItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT labelCode, labelName, labelFixFlg FROM holderLabelMT "
                                          "ORDER BY labelCode ASC"))) {
        while (query.next()) {
            auto *item = new QCOM_HolderLabelItem;
            item->labelCode = query.value(0).toString();
            item->labelName = query.value(1).toString();
            item->labelFixFlg = query.value(2).toString();
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}
