/*
 * Pins the date helpers to fixed results: the newest report or half-year end for a given day, the
 * list of half-year ends, and conversion between dashed and Chinese dates. Qt Test joins a slot to
 * its _data function by name and runs it once for each row, so a new case is a new row. The
 * helpers are called directly and the tests share no state.
 */
#include "testutil/testutil.h"

#include "common/DateHelpers.h"

class TestDateHelpers : public QObject
{
    Q_OBJECT
private slots:
    void latestReportDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        // The result changes on Jan 17, Apr 17, Sep 1 and Oct 17, so rows sit on both sides of
        // each change: 2019-01-16 still gives 2018-09-30, one day later gives 2018-12-31.
        QTest::newRow("Jan 16") << "2019-01-16" << "2018-09-30";
        QTest::newRow("Jan 17") << "2019-01-17" << "2018-12-31";
        QTest::newRow("Feb") << "2019-02-28" << "2018-12-31";
        QTest::newRow("Apr 16") << "2019-04-16" << "2018-12-31";
        QTest::newRow("Apr 17") << "2019-04-17" << "2019-03-31";
        QTest::newRow("Aug 31") << "2019-08-31" << "2019-03-31";
        QTest::newRow("Sep 1") << "2019-09-01" << "2019-06-30";
        QTest::newRow("Oct 16") << "2019-10-16" << "2019-06-30";
        QTest::newRow("Oct 17") << "2019-10-17" << "2019-09-30";
        QTest::newRow("Dec 31") << "2019-12-31" << "2019-09-30";
        // Text that is no date is pinned to this exact string, with year 0.
        QTest::newRow("invalid") << "not a date" << "0-09-30";
    }
    void latestReportDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        QCOMPARE(getLatestReportDate(date), expected);
    }

    void latestHalfYearDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Mar 31") << "2019-03-31" << "2018-06-30";
        QTest::newRow("Apr 1") << "2019-04-01" << "2018-12-31";
        QTest::newRow("Aug 31") << "2019-08-31" << "2018-12-31";
        QTest::newRow("Sep 1") << "2019-09-01" << "2019-06-30";
        // A half-year end is not its own answer: June 30 falls between Apr 1 and Aug 31 and gives
        // the December before.
        QTest::newRow("half-year end itself") << "2019-06-30" << "2018-12-31";
        QTest::newRow("invalid") << "2019-13-01" << "";
    }
    void latestHalfYearDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        QCOMPARE(getLatestHalfYearDate(date), expected);
    }

    void halfYearDateList()
    {
        const QDate day(2019, 5, 10);
        // The count is in years, two dates each, newest first.
        QCOMPARE(getHalfYearDateList(2, day), (QStringList{"2018-12-31", "2018-06-30", "2017-12-31", "2017-06-30"}));
        QVERIFY(getHalfYearDateList(0, day).isEmpty());
        QVERIFY(getHalfYearDateList(-1, day).isEmpty());
        // Without a day only the size is compared, not the dates.
        QCOMPARE(getHalfYearDateList(1).size(), 2);
    }

    void chineseDates_data()
    {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("dash");
        QTest::newRow("unpadded") << QStringLiteral("2019年3月5日") << "2019-03-05";
        QTest::newRow("padded") << QStringLiteral("2019年03月05日") << "2019-03-05";
        QTest::newRow("one-digit day") << QStringLiteral("2019年12月1日") << "2019-12-01";
        QTest::newRow("already dashed") << "2019-03-05" << "2019-03-05";
    }
    void chineseDates()
    {
        QFETCH(QString, chinese);
        QFETCH(QString, dash);
        QCOMPARE(chineseDateToDashDate(chinese), dash);
        // The way back starts from the dashed form, because an unpadded original such as 3月5日
        // would return padded.
        QCOMPARE(chineseDateToDashDate(dashDateToChineseDate(dash)), dash);
    }
    void dashToChinese()
    {
        QCOMPARE(dashDateToChineseDate("2019-03-05"), QStringLiteral("2019年03月05日"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestDateHelpers)
#include "tst_datehelpers.moc"
