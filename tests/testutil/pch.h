// Headers every test program and benchmark parses: compiled once (for lumo_testutil) and
// reused by every test and bench target. The libraries have none: their units are small,
// and loading a large precompiled header costs them more than it saves (measured).
#pragma once
#ifdef __cplusplus
#include <QtTest>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#endif
