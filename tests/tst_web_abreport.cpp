// The A+B overview's report button under a real X server: the options dialog with every
// section and other dates than the page's, the progress bar, a click on the button and a close
// request during a progress step (neither starts a second export nor closes the window while
// the export runs), the written .docx read back and converted once by LibreOffice to PDF, and
// the final message with the unmatched institution holders of the dialog's dates.
#include "fixtures/abreportfixtures.h"
#include "fixtures/companydb.h"
#include "fixtures/docxcontent.h"
#include "fixtures/officeconvert.h"
#include "fixtures/pdftext.h"
#include "fixtures/reportdocs.h"
#include "testutil/testutil.h"

#include "InterfaceHttps/loginhousekeeping.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "forms/abview/newholderinfoformloforab_analyzearea.h"
#include "forms/report/exportwordabreport.h"
#include "forms/report/wordreportexportflow.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

class TestWebABReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    std::unique_ptr<ScriptedPromptHandler> m_prompts;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(fixtures::openABReportCompany(m_company, &error), qPrintable(error));
        // 甲 sells most of his holding: his share falls by eighteen points, a change of nine
        // characters ("-18.0000%") in the top-10 table.
        QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET totalCount = 12000, generalHoldingCount = 12000 "
                                  "WHERE stockCode = '000001' AND currentAnalyzeDate = '2019-12-31' AND accountName = '甲'"));
        // Totals for the earliest date too, so that both dates of the report have them.
        QVERIFY(fixtures::workRun(
            "INSERT INTO holdingTotalInfoTable (stockCode, currentAnalyzeDate, totalCount, totalAccountCount, "
            "naturalPersonAccountCount, naturalPersonHoldingCount, organizationAccountCount, organizationHoldingCount) "
            "VALUES ('000001', '2019-12-31', 40000, 2, 1, 10000, 1, 30000)"));
        // The login puts the chart pages and both report templates where the program reads them.
        QVERIFY(fixtures::prepareReportButtons(exportWordForABCommonReport::templateFileName));
        m_prompts.reset(new ScriptedPromptHandler);
    }
    void cleanupTestCase()
    {
        m_prompts.reset();
        m_company.reset();
    }

    void reportButton()
    {
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("ab-report.docx"));
        QWidget window;
        window.resize(900, 380);
        auto *area = new newholderinfoformloforab_AnalyzeArea(QStringLiteral("2020-06-30"), nullptr, &window);
        area->resize(884, 360);
        QSignalSpy drawn(area, &newholderinfoformloforab_AnalyzeArea::pieChartDrawn);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(drawn.wait(20000));
        auto *button = area->findChild<QToolButton *>(QStringLiteral("btnExportWord"));
        auto *bar = area->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        QCOMPARE(button->text(), QStringLiteral("导出对比分析报告"));
        QVERIFY(bar->isHidden());

        // During a progress step: the button is clicked again and the window is asked to close.
        QList<int> progress;
        int dialogs = 0;
        bool visibleDuringExport = false;
        QString barShot = testutil::outputDir(QStringLiteral("abreport")) + QStringLiteral("/progress.png");
        connect(bar, &QProgressBar::valueChanged, [&](int v) {
            progress << v;
            if (v != 6)
                return;
            window.grab().save(barShot);
            QTest::mouseClick(button, Qt::LeftButton);
            QMetaObject::invokeMethod(area, "on_btnExportWord_clicked");
            window.close();
            visibleDuringExport = window.isVisible();
        });
        const QString dialogShot = testutil::outputDir(QStringLiteral("abreport")) + QStringLiteral("/options.png");
        ScopedDialogRunner runner([&](QDialog &dialog) {
            ++dialogs;
            dialog.show();
            (void)QTest::qWaitForWindowExposed(&dialog);
            dialog.findChild<QComboBox *>(QStringLiteral("cbxCurrentDate"))->setCurrentText(QStringLiteral("2020-03-31"));
            dialog.findChild<QComboBox *>(QStringLiteral("cbxCompareDate"))->setCurrentText(QStringLiteral("2019-12-31"));
            dialog.grab().save(dialogShot);
            QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
            return dialog.result();
        });
        m_prompts->chooseNext(target);
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        QTest::mouseClick(button, Qt::LeftButton);

        QCOMPARE(dialogs, 1);
        QCOMPARE(m_prompts->fileDialogs.size(), 1);
        QCOMPARE(m_prompts->codes(), QStringList{QStringLiteral("I0037")});
        // The page's dates would count two unmatched holders; the report's dates count one.
        QVERIFY(m_prompts->messages.last().text.contains(QStringLiteral("未匹配机构股东数：1")));
        QVERIFY(visibleDuringExport);
        QVERIFY(!window.isVisible()); // closed once the export had ended
        QCOMPARE(progress.last(), 23);
        QVERIFY(progress.contains(22));
        QVERIFY(!wordreportflow::exportRunning());
        QVERIFY(QDir(getTempFolderPath()).entryList({QStringLiteral("2*.docx")}, QDir::Files).isEmpty());
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("ab-report.docx")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!button->isHidden());
        QVERIFY(bar->isHidden());
        window.grab().save(testutil::outputDir(QStringLiteral("abreport")) + QStringLiteral("/after-export.png"));

        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        QCOMPARE(doc.pictures, 3);
        const QStringList rows = fixtures::docxTableRows(doc);
        // 4-2: 乙 (900 now, none then) and 丙 (B 60 then, ×1.5 by the B event of 2020-03-31).
        QVERIFY2(rows.contains(QStringLiteral("合计|900|1.8000%|60|810|1.6500%")), qPrintable(rows.join('\n')));
        // What the test leaves to look at: this run's file.
        fixtures::keepForLooking(target, QStringLiteral("abreport"), QStringLiteral("ab-report.docx"));

        if (testutil::sofficePath().isEmpty())
            QSKIP("LibreOffice is not installed");
        const fixtures::ReportPdf pdf = fixtures::convertReportToPdf(target, QStringLiteral("abreport"));
        QVERIFY2(pdf.ok, qPrintable(pdf.log));
        QCOMPARE(pdf.images, 3);
        const QString &text = pdf.text;
        for (const QString &expected :
             {QStringLiteral("2020年03月31日对比期：2019年12月31日"), QStringLiteral("温馨提示："),
              QStringLiteral("B股（2020-03-31），以上日期公司实施送股"),
              QStringLiteral("截止至2020年03月31日，公司总股本为50,000股，公司股东总户数3户，较对比期增加1户；"),
              QStringLiteral("机构持股比例60.0000%75.0000%-15.0000%"), QStringLiteral("四、重要股东持股变化情况"),
              QStringLiteral("本期社保基金合计持有900股，持股比例为1.8000%；"), QStringLiteral("合计9001.8000%608101.6500%")})
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text.left(3000)));
        // The contents show the page of every chapter, as Writer lays the report out.
        const QString contentsFault =
            fixtures::contentsPagesFault(text, {QStringLiteral("一、股东总体情况"), QStringLiteral("四、重要股东持股变化情况")});
        QVERIFY2(contentsFault.isEmpty(), qPrintable(contentsFault));
        // The cover is a title page; a change that rounds to zero has no sign; every figure of
        // the tables (percentages with four decimals) stands on one line of its cell.
        const QString coverFault = fixtures::coverPageFault(pdf, QStringLiteral("示例股份有限公司  A+B股东分析报告"));
        QVERIFY2(coverFault.isEmpty(), qPrintable(coverFault));
        QVERIFY2(fixtures::signedZeroChanges(text).isEmpty(), qPrintable(fixtures::signedZeroChanges(text).join(' ')));
        const QStringList wrapped = fixtures::wrappedFigures(rows, pdf);
        QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join(' ')));
    }
};

LUMO_TEST_MAIN(TestWebABReport)
#include "tst_web_abreport.moc"
