#pragma once
// Remembered folders of the file dialogs (fileUrlTable of the company database, "work").
#include <QObject>
#include <QString>

class dbFileUrlTable : public QObject
{
    Q_OBJECT
public:
    // Kind "1": the last Excel export folder, "2": the last Word export folder.
    static QString getFileUrl(const QString &kind);
    static bool updateFileUrl(const QString &folder, const QString &kind);

    // The same on a key of fileUrlTable ("IODBUrl", "importDbfOrZipUrl", ...).
    static QString getValue(const QString &fieldName);
    static bool setValue(const QString &fieldName, const QString &folder);
    // Where a file dialog for the files remembered under a key starts (dialogStartFolder of the
    // remembered folder: that folder, else Documents). No trailing "/".
    static QString startFolder(const QString &fieldName);
    // The key of a kind; empty for an unknown kind.
    static QString keyOfKind(const QString &kind);
};
