#include "testutil.h"

#include "common/Logger.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>

namespace testutil {

void prepareEnvironment()
{
    // One private home per test process, removed when the process ends.
    static QTemporaryDir home(QDir::tempPath() + "/lumo-test-home-XXXXXX");
    const QByteArray h = home.path().toUtf8();
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_RUNTIME_DIR", h + "/run");
    QDir().mkpath(home.path() + "/Documents");
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The log of a test goes to its private Documents folder, as the program's does.
    Logger::instance()->setLogDir(home.path() + "/Documents/LumoAnalyze Logs/");
}

QString stageDir() { return QStringLiteral(LUMO_STAGE_DIR); }
QString sourceDir() { return QStringLiteral(LUMO_SOURCE_DIR); }

QString outputDir(const QString &sub)
{
    QString base = qEnvironmentVariable("LUMO_TEST_OUTPUT");
    if (base.isEmpty())
        base = QDir::tempPath() + "/lumo-test-output";
    const QString dir = sub.isEmpty() ? base : base + "/" + sub;
    QDir().mkpath(dir);
    return dir;
}

} // namespace testutil
