#include "FontSetup.h"

#include "Paths.h"

#include <QFile>
#include <QFileInfo>

namespace {
const char kSystemFontConfig[] = "/etc/fonts/fonts.conf";
}

QString installedFontConfigPath()
{
    return installFilePath(QStringLiteral("dat/fonts/fonts.conf"));
}

QString useInstalledFontConfig()
{
    // A configuration the user chose is theirs to keep.
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return QString();
    const QString path = installedFontConfigPath();
    // Without the system's configuration, which ours includes, ours would know no fonts.
    if (!QFileInfo::exists(path) || !QFileInfo::exists(QString::fromLatin1(kSystemFontConfig)))
        return QString();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(absolute));
    return absolute;
}
