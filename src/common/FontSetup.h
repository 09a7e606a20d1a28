#pragma once
// The program's font configuration. The shared family of the program's texts ("微软雅黑")
// does not exist on Linux; the installation folder holds a fontconfig file
// (dat/fonts/fonts.conf) that includes the system's configuration and maps that family onto
// the sans-serif CJK face. Pointing FONTCONFIG_FILE at it before the application object exists
// reaches widgets, the report's plots and the chart pages alike (the browser engine's
// processes inherit the environment).
#include <QString>

// The installation's font configuration file.
QString installedFontConfigPath();
// Points FONTCONFIG_FILE at the installation's file, unless the user set it or the file or the
// system configuration it includes is missing. Call before the application object exists.
// Returns the file in use by this rule (empty when left alone).
QString useInstalledFontConfig();
