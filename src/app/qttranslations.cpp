#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslations(QCoreApplication *app)
{
    static bool installed = false;
    if (installed)
        return true;
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    bool any = false;
    // "qt" names the meta catalogue of the modules; "qtbase" is loaded as well for systems
    // that ship only the module files.
    for (const char *name : {"qt", "qtbase", "qtwebengine"}) {
        auto *translator = new QTranslator(app);
        if (translator->load(chinese, QString::fromLatin1(name), QStringLiteral("_"), folder)) {
            app->installTranslator(translator);
            any = true;
        } else {
            delete translator;
        }
    }
    installed = any;
    return any;
}
