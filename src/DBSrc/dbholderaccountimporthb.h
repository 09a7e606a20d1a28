#pragma once
// Query class of the merged-import dialog: the remembered import folder (shared with the
// other register imports) and whether registers of the current stock are imported already.
// Stateless; it asks the data-management storage object, which owns that SQL.
#include "DBSrc/dbfailure.h"

#include <QObject>
#include <QString>

class dbHolderAccountImportHB : public QObject
{
    Q_OBJECT
public:
    explicit dbHolderAccountImportHB(QObject *parent = nullptr);

    // The last import folder ("importDbfOrZipUrl"); empty when none is remembered.
    QString getFileUrl();
    // Remembers the folder; false when the statement failed.
    bool updateFileUrl(const QString &folder);
    // Register files imported for AppConfig::currentStockCode; -1 when they could not be
    // counted (*failure, where given, says why).
    int getImportFilesCount(dbfailure::Kind *failure = nullptr);
};
