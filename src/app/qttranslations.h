#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus of text fields) in the
// program's language: the zh_CN catalogues of the system's Qt translations.
class QCoreApplication;

// Loads the catalogues once per process; false when none was found (the texts stay English).
bool installQtTranslations(QCoreApplication *app);
