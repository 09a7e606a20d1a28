#pragma once
// The application style sheet, compiled into the resources.
#include <QString>

QString readStyleSheetFile(const QString &path);
void applyStyleSheet(const QString &path);
