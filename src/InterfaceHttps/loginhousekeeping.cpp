#include "loginhousekeeping.h"

#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace loginfiles {

QString userFilePath()
{
    return getDataFolderPath() + QStringLiteral("user.dat");
}

namespace {

void clearBelow(const QString &dirPath)
{
    const QFileInfoList entries = QDir(dirPath).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::Readable | QDir::Writable);
    for (const QFileInfo &e : entries) {
        if (e.isSymLink()) {
            QFile::remove(e.absoluteFilePath()); // the link, never its target
        } else if (e.isDir()) {
            clearBelow(e.absoluteFilePath());
            QDir().rmdir(e.absoluteFilePath()); // fails, and stays, when something below stayed
        } else {
            QFile::remove(e.absoluteFilePath());
        }
    }
}

} // namespace

void clearTempFolder(const QString &dir)
{
    const QFileInfo info(dir);
    if (!info.exists() || info.isSymLink() || !info.isDir())
        return;
    clearBelow(info.absoluteFilePath());
}

void removeLogFileBefore7(const QString &logDir, const QDate &today)
{
    QDir dir(logDir);
    if (!dir.exists())
        return;
    const QString cutoff = today.addDays(-7).toString(QStringLiteral("yyyy-MM-dd"));
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name.size() > 10 && name.left(10) <= cutoff && QFileInfo(dir.filePath(name)).isFile())
            QFile::remove(dir.filePath(name));
    }
}

QStringList readUserInfo(const QString &path)
{
    QFile f(path);
    if (f.size() == 0 || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringList();
    QTextStream in(&f);
    in.setCodec("UTF-8");
    const QString line = in.readLine();
    if (line.isNull())
        return QStringList();
    return line.split(QLatin1Char(','));
}

bool saveUserInfo(const QString &path, const QStringList &values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setCodec("UTF-8");
    out << values.join(QLatin1Char(',')) << '\n';
    out.flush();
    if (!f.flush()) // a full disk: no cut file in place of the remembered login
        f.cancelWriting();
    return f.commit();
}

QMap<QString, QStringList> readSpecialCompanyRelation(const QString &path)
{
    QMap<QString, QStringList> map;
    QFile f(path);
    if (f.size() == 0 || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return map;
    QTextStream in(&f);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(','));
        if (parts.size() >= 2)
            map.insert(parts.first(), parts);
    }
    return map;
}

QStringList chartPageFiles()
{
    return {QStringLiteral("pie.html"),        QStringLiteral("line.html"),        QStringLiteral("map.html"),
            QStringLiteral("echarts.min.js"),  QStringLiteral("json2.js"),         QStringLiteral("china.js"),
            QStringLiteral("force.html"),      QStringLiteral("echarts.js"),       QStringLiteral("productPop.html"),
            QStringLiteral("echarts-2.x.js"),  QStringLiteral("tree.html"),        QStringLiteral("holdingLinePop.html")};
}

QStringList reportTemplateFiles()
{
    // The Word report templates the report writers load, as the build stages them.
    return {QStringLiteral("exportWordTemplate.docx"), QStringLiteral("exportWordTemplateAB.docx")};
}

bool replaceByCopy(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes a temporary file beside the target and renames it over the target
    // only when everything was written; a failure removes the temporary file.
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            break;
        }
    }
    // The last bytes go out before the rename: a commit does not tell when they find no room,
    // and would put a cut copy in place of the user's file.
    if (!out.flush())
        out.cancelWriting();
    return out.commit();
}

QString stagedFilesFolder()
{
    return installFilePath(QStringLiteral("LumoAnalyze Files"));
}

QStringList checkFlie(const QString &sourceDir, const QString &dataDir, const QString &tempDir)
{
    QDir().mkpath(dataDir);
    QDir().mkpath(tempDir);
    QStringList missing;
    // A copy that works replaces the user's file; anything else leaves the file as it was,
    // so a page that worked before keeps working.
    auto copyFresh = [&sourceDir, &missing](const QString &name, const QString &toDir) {
        const QString source = QDir(sourceDir).filePath(name);
        if (!QFileInfo::exists(source)) {
            LOG_PROCESS("Error:missing installation file %s", source.toUtf8().constData());
            missing << name;
            return;
        }
        if (!replaceByCopy(source, QDir(toDir).filePath(name)))
            LOG_PROCESS("Error:copy %s", name.toUtf8().constData());
    };
    for (const QString &name : chartPageFiles())
        copyFresh(name, dataDir);
    for (const QString &name : reportTemplateFiles())
        copyFresh(name, tempDir);
    return missing;
}

QStringList checkFlie()
{
    return checkFlie(stagedFilesFolder(), getDataFolderPath(), getTempFolderPath());
}

} // namespace loginfiles
