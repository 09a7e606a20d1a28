/*
 * Defines the two shared database connections the header only declares.
 */
#include "constants.h"

QSqlDatabase g_workDb;
QSqlDatabase g_templateDb;
