/*
 * Checks that the process runs with Documents under HOME and a Chinese default locale.
 */
#include "testutil/testutil.h"
#include <QStandardPaths>

class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    void privateHome()
    {
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).startsWith(qEnvironmentVariable("HOME")));
        // QLocale() follows QLocale::setDefault, otherwise the system locale.
        QCOMPARE(QLocale().language(), QLocale::Chinese);
    }
};

LUMO_TEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
