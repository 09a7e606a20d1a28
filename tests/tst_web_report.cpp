// The overview's report button under a real X server: the options dialog with every section
// and two groups, the progress bar, the written .docx read back and converted once by
// LibreOffice to PDF, whose text holds what a reader sees; and the final message.
#include "fixtures/companydb.h"
#include "fixtures/docxcontent.h"
#include "fixtures/officeconvert.h"
#include "fixtures/pdftext.h"
#include "fixtures/reportdocs.h"
#include "fixtures/reportfixtures.h"
#include "testutil/testutil.h"

#include "InterfaceHttps/loginhousekeeping.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "forms/overview/newholderinfoformlo_analyzearea.h"
#include "forms/report/wordreportexportflow.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {
const QString kD2 = QStringLiteral("2026-06-30");
const QString kD3 = QStringLiteral("2026-09-30");
} // namespace

class TestWebReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    std::unique_ptr<ScriptedPromptHandler> m_prompts;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(fixtures::openReportCompany(m_company, &error), qPrintable(error));
        g_appConfig->shareStructure = QStringLiteral("0");
        g_appConfig->companyName = QStringLiteral("示例股份有限公司");
        g_appConfig->cloudApiUrl = QStringLiteral("http://127.0.0.1:9/");
        QVERIFY(fixtures::seedReportCompany());
        // The login puts the chart pages and the report template where the program reads them.
        QVERIFY(fixtures::prepareReportButtons(QStringLiteral("exportWordTemplate.docx")));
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
        const QString target = out.filePath(QStringLiteral("overview-report.docx"));
        newholderinfoformlo_AnalyzeArea area(kD3, nullptr);
        QSignalSpy drawn(&area, &newholderinfoformlo_AnalyzeArea::pieChartDrawn);
        area.resize(884, 360);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(drawn.wait(20000));
        auto *button = area.findChild<QToolButton *>(QStringLiteral("btnExportWord"));
        auto *bar = area.findChild<QProgressBar *>(QStringLiteral("progressBar"));
        QCOMPARE(button->text(), QStringLiteral("导出与上期对比分析报告"));
        QList<int> progress;
        connect(bar, &QProgressBar::valueChanged, [&progress](int v) { progress << v; });

        QString dialogShot = testutil::outputDir(QStringLiteral("report")) + QStringLiteral("/overview-options.png");
        ScopedDialogRunner runner([&dialogShot](QDialog &dialog) {
            dialog.show();
            (void)QTest::qWaitForWindowExposed(&dialog);
            dialog.grab().save(dialogShot);
            dialog.findChild<QComboBox *>(QStringLiteral("cbxShowRange"))->setCurrentIndex(1); // 前100
            QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
            return dialog.result();
        });
        m_prompts->chooseNext(target);
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        QTest::mouseClick(button, Qt::LeftButton);

        QCOMPARE(m_prompts->codes(), QStringList{QStringLiteral("I0037")});
        QVERIFY(m_prompts->messages.last().text.contains(QStringLiteral("未匹配机构股东数：1")));
        QVERIFY(!button->isHidden());
        QVERIFY(bar->isHidden());
        QCOMPARE(progress.last(), 25); // two groups: the bar ends at g + 23
        area.grab().save(testutil::outputDir(QStringLiteral("report")) + QStringLiteral("/overview-after-export.png"));

        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        // Accounts, institutions and persons, averages, credit, holding sizes, two groups.
        QCOMPARE(doc.pictures, 7);
        // What the test leaves to look at: this run's file.
        fixtures::keepForLooking(target, QStringLiteral("report"), QStringLiteral("overview-report.docx"));

        if (testutil::sofficePath().isEmpty())
            QSKIP("LibreOffice is not installed");
        const fixtures::ReportPdf pdf = fixtures::convertReportToPdf(target, QStringLiteral("report"));
        QVERIFY2(pdf.ok, qPrintable(pdf.log));
        QCOMPARE(pdf.images, 7);
        const QString &text = pdf.text;
        for (const QString &expected :
             {QStringLiteral("一、股东总体情况"), QStringLiteral("（一）总户数情况"), QStringLiteral("（六）集中度情况"), QStringLiteral("（二）机构和自然人股东情况"),
              QStringLiteral("2026年09月30日对比期：2026年06月30日"), QStringLiteral("温馨提示："),
              QStringLiteral("以上日期公司实施送股"),
              QStringLiteral("截止至2026年09月30日，公司总股本为21,400股，公司股东总户数11户，较对比期减少1户。"),
              QStringLiteral("前10名股东"), QStringLiteral("20,650"), QStringLiteral("重点股东"), QStringLiteral("机构,合计"),
              QStringLiteral("（四）股东变化概况"), QStringLiteral("（2）持股机构变化概况"), QStringLiteral("甲基金管理公司"),
              QStringLiteral("二、股东结构"), QStringLiteral("（三）前100名股东持股分布"), QStringLiteral("10万股以下"),
              QStringLiteral("三、前100名股东持股变化情况"), QStringLiteral("（五）机构股东持股变化情况"),
              QStringLiteral("（六）自然人股东持股变化情况"), QStringLiteral("15,450"), QStringLiteral("四、重要股东持股变化情况"),
              QStringLiteral("（五）股东分组变化情况"), QStringLiteral("“重点股东”分组变化情况"),
              QStringLiteral("“机构,合计”分组变化情况")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The contents show the page of every chapter, as Writer lays the report out.
        const QString contentsFault =
            fixtures::contentsPagesFault(text, {QStringLiteral("一、股东总体情况"), QStringLiteral("四、重要股东持股变化情况")});
        QVERIFY2(contentsFault.isEmpty(), qPrintable(contentsFault));
        // The cover is a title page; a change that rounds to zero has no sign; every figure of
        // the tables stands on one line of its cell.
        const QString coverFault = fixtures::coverPageFault(pdf, QStringLiteral("示例股份有限公司  股东分析报告"));
        QVERIFY2(coverFault.isEmpty(), qPrintable(coverFault));
        QVERIFY2(fixtures::signedZeroChanges(text).isEmpty(), qPrintable(fixtures::signedZeroChanges(text).join(' ')));
        const QStringList wrapped = fixtures::wrappedFigures(fixtures::docxTableRows(doc), pdf);
        QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join(' ')));
    }
};

LUMO_TEST_MAIN(TestWebReport)
#include "tst_web_report.moc"
