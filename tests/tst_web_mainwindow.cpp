// The main window on a real X server, styled as in the program: one run per share-class
// mode, checking the tabs and tiles and leaving a screenshot of each for people to look at;
// the settings menu's usage events.
#include "testutil/pagetest.h"
#include "testutil/testutil.h"
#include "fixtures/companydb.h"
#include "fixtures/cutoffvfs.h"
#include "fixtures/shellfixture.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/holdersearchrunner.h"
#include "app/centerwindow.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "app/settingmenu.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/builtinpages.h"
#include "forms/search/holdersearchformlo.h"
#include "forms/search/holdersearchformlo_search.h"
#include "forms/settings/dialogcustomerservice.h"
#include "forms/settings/settingsgeneral.h"
#include "framer/fnavgationbar.h"
#include "framer/ftitlebar.h"
#include "framer/tabhost.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// Share of pixels that differ from the top-left pixel: a blank grab has none.
double variedShare(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    qint64 differing = 0, total = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4, ++total)
            if (image.pixel(x, y) != first)
                ++differing;
    return total ? double(differing) / total : 0.0;
}
} // namespace

class TestWebMainWindow : public QObject
{
    Q_OBJECT
    // The shell's company in dir, of that share structure, with rows of its A and its B shares.
    static void openShellCompany(const QTemporaryDir &dir, const QString &structure)
    {
        QString error;
        QVERIFY2(fixtures::openShellCompanyDatabase(dir.path(), &error), qPrintable(error));
        fixtures::configureShellCompany(structure);
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, 5, 2));
        QVERIFY(fixtures::addShellRows(fixtures::kShellBCode, 3, 0));
    }
    // The main window shown and set up as after the login; null when it was not shown.
    static MainWindow *shownMainWindow()
    {
        MainWindow *w = MainWindow::getInstance();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        QMetaObject::invokeMethod(w, "initMain");
        return w;
    }

private slots:
    void initTestCase()
    {
        testutil::applyProgramLook(false);
        MainWindow::setStartDelay(-1);
        MainWindow::setStartupRequestsEnabled(false);
    }

    void modes_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<int>("switchTo");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("shot");
        QTest::newRow("A shares") << SHARE_STRUCTURE_A << -1
                                  << QStringList{"LatestShareholderProfile", "ShareholdersComparisonAnalysis",
                                                 "InstitutionalShareholderAnalysis", "CreditShareholdersAnalysis",
                                                 "ShareholderInformationInquiry", "ShareholderDataManagement"}
                                  << QStringList{"    股东基本概况", "张三股东信息"} << "mainwindow_a.png";
        QTest::newRow("B shares hide credit analysis")
            << SHARE_STRUCTURE_B << -1
            << QStringList{"LatestShareholderProfile", "ShareholdersComparisonAnalysis",
                           "InstitutionalShareholderAnalysis", "ShareholderInformationInquiry",
                           "ShareholderDataManagement"}
            << QStringList{"    股东基本概况", "张三股东信息"} << "mainwindow_b.png";
        QTest::newRow("A+B union") << SHARE_STRUCTURE_AB << 2
                                   << QStringList{"LatestShareholderProfileAB", "ShareholderDataManagement"}
                                   << QStringList{"    股东基本概况（AB股）"} << "mainwindow_ab.png";
    }
    void modes()
    {
        QFETCH(QString, structure);
        QFETCH(int, switchTo);
        QFETCH(QStringList, tiles);
        QFETCH(QStringList, titles);
        QFETCH(QString, shot);
        QTemporaryDir dir;
        openShellCompany(dir, structure);
        if (QTest::currentTestFailed())
            return;
        ScriptedPromptHandler prompts;
        {
            MainWindow *w = shownMainWindow();
            QVERIFY(w);
            openOrReuseTab(w->tabs(), QStringLiteral("张三股东信息"), [] { return new QWidget; });
            w->tabs()->setCurrentIndex(0);
            if (switchTo >= 0)
                w->titleBar()->abComboBox()->setCurrentIndex(switchTo);
            QCOMPARE(!w->titleBar()->abComboBox()->isHidden(), structure == SHARE_STRUCTURE_AB);

            QStringList shown;
            for (QPushButton *tile : w->centerWindowWidget()->navgationBar()->tiles())
                if (tile->isVisible())
                    shown << tile->objectName();
            QCOMPARE(shown, tiles);
            QStringList tabTitles;
            for (int i = 0; i < w->tabs()->count(); ++i)
                tabTitles << w->tabs()->tabText(i);
            QCOMPARE(tabTitles, titles);
            QVERIFY(prompts.messages.isEmpty());

            QTest::qWait(50);
            const QImage image = w->grab().toImage();
            QVERIFY(image.width() >= 1100 && image.height() >= 700);
            QVERIFY(variedShare(image) > 0.2);
            QVERIFY(image.save(QDir(testutil::outputDir(QStringLiteral("shell"))).filePath(shot)));

            if (switchTo < 0 && structure == SHARE_STRUCTURE_A) {
                auto *settings = new SettingsGeneral(w);
                settings->show();
                QVERIFY(QTest::qWaitForWindowExposed(settings));
                const QImage dialog = settings->grab().toImage();
                QVERIFY(variedShare(dialog) > 0.05);
                dialog.save(QDir(testutil::outputDir(QStringLiteral("shell"))).filePath(QStringLiteral("settings.png")));
                settings->deleteLater();
            }
            delete w;
        }
        fixtures::closeCompanyDatabase();
    }

    // The navigation bar's right-hand button, at the smallest window the program supports and at
    // a large one: it lies inside the window, it is given the width its caption and picture ask
    // for, and its caption keeps clear of the window's right edge.
    void rightButtonInsideWindow_data()
    {
        testutil::addWindowSizeRows();
    }
    void rightButtonInsideWindow()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        QString error;
        QVERIFY2(fixtures::openShellCompanyDatabase(dir.path(), &error), qPrintable(error));
        fixtures::configureShellCompany(SHARE_STRUCTURE_A);
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, 5, 2));
        ScriptedPromptHandler prompts;
        MainWindow *w = MainWindow::getInstance();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        QMetaObject::invokeMethod(w, "initMain");
        w->showNormal();
        w->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(100);
        QToolButton *button = w->centerWindowWidget()->navgationBar()->rightButton();
        QCOMPARE(button->text(), QStringLiteral("股东大会现场服务工具"));
        const QRect inWindow(button->mapTo(w, QPoint(0, 0)), button->size());
        QVERIFY2(inWindow.right() < w->width(), qPrintable(QStringLiteral("%1 of %2").arg(inWindow.right()).arg(w->width())));
        QVERIFY2(button->width() >= button->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(button->width()).arg(button->sizeHint().width())));
        // The caption (right-aligned at worst) ends at least 10 pixels before the window's edge.
        const int captionEnd = inWindow.left() + button->iconSize().width() + 4 + 8
            + button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(captionEnd <= w->width() - 10, qPrintable(QStringLiteral("%1 of %2").arg(captionEnd).arg(w->width())));
        QVERIFY(w->grab().save(QDir(testutil::outputDir(QStringLiteral("shell")))
                                   .filePath(QStringLiteral("mainwindow_%1x%2.png").arg(size.width()).arg(size.height()))));
        delete w;
        fixtures::closeCompanyDatabase();
    }

    // Leaving the holder search while its search runs (its reads slowed beside the window, as a
    // search of a large company reads for seconds): another menu item, 个人中心 or the other share
    // class takes the page out of the tabs, and its search stops there; nothing it would have
    // found is handed to the page, which goes.
    void searchStopsWhenPageLeft_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("another menu item") << "LatestShareholderProfile";
        QTest::newRow("个人中心") << "user";
        QTest::newRow("another share class") << "B";
    }
    void searchStopsWhenPageLeft()
    {
        QFETCH(QString, leave);
        registerBuiltInPages();
        QTemporaryDir dir;
        openShellCompany(dir, SHARE_STRUCTURE_AB);
        if (QTest::currentTestFailed())
            return;
        ScriptedPromptHandler prompts;
        MainWindow *w = shownMainWindow();
        QVERIFY(w);
        const auto clickTile = [w](const QString &name) {
            for (QPushButton *tile : w->centerWindowWidget()->navgationBar()->tiles())
                if (tile->objectName() == name && tile->isVisible())
                    QTest::mouseClick(tile, Qt::LeftButton);
        };
        w->titleBar()->abComboBox()->setCurrentIndex(0); // the A shares
        clickTile(QStringLiteral("ShareholderInformationInquiry"));
        auto *frame = qobject_cast<holderSearchFormLO *>(w->tabs()->widget(0));
        QVERIFY(frame);
        QPointer<holderSearchFormLO_Search> page(frame->page());
        QVERIFY(testutil::waitFor([page] { return !page->searching(); }));
        QPointer<HolderSearchRunner> runner(page->findChild<HolderSearchRunner *>(QStringLiteral("searchRunner")));
        QVERIFY(runner);
        const auto searchReads = [] {
            const QStringList names = QSqlDatabase::connectionNames();
            return std::any_of(names.cbegin(), names.cend(), [](const QString &n) { return n.startsWith("holderSearch_"); });
        };

        fixtures::slowReadsBeside(50);
        auto fast = qScopeGuard([] { fixtures::slowReadsBeside(0); });
        QSignalSpy results(page.data(), &holderSearchFormLO_Search::searchFinished);
        page->doSearch();
        QVERIFY(testutil::waitFor(searchReads));
        if (leave == QLatin1String("user"))
            QTest::mouseClick(w->titleBar()->userButton(), Qt::LeftButton);
        else if (leave == QLatin1String("B"))
            w->titleBar()->abComboBox()->setCurrentIndex(1);
        else
            clickTile(leave);
        QVERIFY(w->tabs()->indexOf(frame) < 0);
        // Stopped when the page left: not running, and its thread lets go of the file.
        QVERIFY(!runner || !runner->running());
        QVERIFY(testutil::waitFor([&] { return !searchReads(); }, 5000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page.isNull());
        QCOMPARE(results.count(), 0);
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.codes().join(',')));
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixtures::closeCompanyDatabase();
    }

    // Each usage event of the settings menu is stored with the other clicks (and so sent by
    // the usage upload), once per use.
    void menuUsageIsStored_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("event");
        QTest::newRow("system settings") << "setting" << "系统设置";
        QTest::newRow("help centre") << "help" << "系统帮助";
        QTest::newRow("online service") << "online" << "在线咨询";
        QTest::newRow("label definitions") << "label" << "标签定义";
    }
    void menuUsageIsStored()
    {
        QFETCH(QString, action);
        QFETCH(QString, event);
        QTemporaryDir dir;
        QString error;
        QVERIFY2(fixtures::openShellCompanyDatabase(dir.path(), &error), qPrintable(error));
        fixtures::configureShellCompany(SHARE_STRUCTURE_A);
        ScriptedPromptHandler prompts;
        QList<QUrl> opened;
        MainWindow::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        ScopedDialogRunner closeDialogs([](QDialog &d) {
            d.close();
            return int(QDialog::Rejected);
        });
        MainWindow *w = MainWindow::getInstance();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        QMetaObject::invokeMethod(w, "initMain");
            const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

        w->settingsMenu()->actionMap().value(action)->trigger();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<DialogCustomerService *>(top))
                top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QList<QPair<QString, QString>> stored = dbBuriedPoint().getBuriedPointList();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().first, event);
        const QDateTime at = QDateTime::fromString(stored.first().second, "yyyy-MM-dd hh:mm:ss");
        QVERIFY2(at >= before && at <= QDateTime::currentDateTime(), qPrintable(stored.first().second));
        QCOMPARE(opened.size(), action == "help" ? 1 : 0);
        // A dialog's action is usable again once its dialog has gone.
        QVERIFY(w->settingsMenu()->actionMap().value(action)->isEnabled());
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindow::setUrlOpener(nullptr);
        fixtures::closeCompanyDatabase();
    }
};

LUMO_TEST_MAIN(TestWebMainWindow)
#include "tst_web_mainwindow.moc"
