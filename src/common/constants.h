#pragma once
// Named read-only texts shared by the whole program: log tags, codes, paths, file names,
// service paths and styles. Compare codes and build paths only through these names.
#include <QSqlDatabase>
#include <QString>

// Process-wide connections "work" (the company database) and "template".
extern QSqlDatabase g_workDb;
extern QSqlDatabase g_templateDb;

// Log tags.
static const QString LOG_TAG_START = QStringLiteral("START");
static const QString LOG_TAG_PROCESS = QStringLiteral("PROCESS");
static const QString LOG_TAG_END = QStringLiteral("END");
static const QString LOG_TAG_EXCEL_START = QStringLiteral("EXCEL_START");
static const QString LOG_TAG_EXCEL_PROCESS = QStringLiteral("EXCEL_PROCESS");
static const QString LOG_TAG_EXCEL_END = QStringLiteral("EXCEL_END");
static const QString LOG_TAG_WORD_START = QStringLiteral("WORD_START");
static const QString LOG_TAG_WORD_PROCESS = QStringLiteral("WORD_PROCESS");
static const QString LOG_TAG_WORD_END = QStringLiteral("WORD_END");

// Files and folders.
static const QString SETTINGS_FILE_PATH = QStringLiteral("/LumoAnalyze Files/Setting/LumoAnalyze.cfg");
static const QString TEMPLATE_DB_FOLDER = QStringLiteral("/dat/bak/");
static const QString DB_FILE_NAME = QStringLiteral("LumoHolderAnalyzeTools.db");
