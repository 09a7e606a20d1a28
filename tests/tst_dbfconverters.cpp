// The dBASE converters up to the storage call: rows per family, summary rows, top-N cuts,
// the register date, the stored kind and the replace question.
#include "fixtures/registerfixtures.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "fixtures/convertercapture.h"
#include "import/registerimporter.h"
#include "testutil/testutil.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <vector>

using namespace fixtures;

namespace {

// Puts one importer between a generated register and a captured storage call. The seam lambdas
// read the fields below when they are called, so a test may set importedType, matched or answer
// after construction, as long as it does so before run().
struct Harness
{
    // Declared before imp and so destroyed after it: the directory with the register goes once the
    // importer is gone.
    QTemporaryDir dir;
    RegisterImporter imp;
    fixtures::CapturedWrite got;
    QStringList questions;
    // The reply to a replace question: true stands for Ok, false for Cancel, which makes the
    // conversion end with 2.
    bool answer = true;
    // The kind reported as already stored for the date, such as "CA" or "HB". Empty means that
    // nothing is imported, which is a different answer from a read that fails.
    QString importedType;
    bool matched = false;
    bool kindsUnreadable = false, matchUnreadable = false; // the company database fails these reads

    // Market 4 makes run() use the Shanghai recognition, and any other value the Shenzhen one. The
    // share structure starts as "0", under which the credit register NA converts without any share
    // codes being set.
    explicit Harness(int marketCode)
    {
        imp.marketCode = marketCode;
        imp.setBaseDir(testutil::stageDir());
        imp.readFileFormat(LAYOUT_CATALOGUE_PATH);
        imp.shareStructure = QStringLiteral("0");
        RegisterImportSeams &s = imp.seams;
        fixtures::captureAllWrites(s, got);
        // The text is recorded before the answer is given, so a cancelled question shows up in
        // questions as well.
        s.askQuestion = [this](const QString &text) {
            questions << text;
            return answer;
        };
        // Builds the message from its code and arguments, as in Q0004(2017-06-30,CA). Tests can
        // then compare which message was chosen and what was put into it without depending on the
        // catalogue's wording.
        s.messageText = [](const QString &code, const QString &a, const QString &b) {
            return code + QLatin1Char('(') + a + QLatin1Char(',') + b + QLatin1Char(')');
        };
        // The second branch spells out the optional because std::nullopt and a plain QString have
        // no common type for the conditional. An empty optional says the read failed; an optional
        // holding an empty string says there is no import.
        s.importedFileType = [this](const QString &) {
            return kindsUnreadable ? std::nullopt : std::optional<QString>(importedType);
        };
        s.dateMatched = [this](const QString &) { return matchUnreadable ? std::nullopt : std::optional<bool>(matched); };
    }

    // Writes the register, opens and recognises it, runs its converter.
    int run(const QString &key, const RegisterOptions &o = RegisterOptions())
    {
        // The name on disk comes from the key while fileName is fixed, so a stored "register.dbf"
        // shows that the name was taken from fileName and not cut from the path.
        imp.filePath = dir.filePath(key + QStringLiteral(".dbf"));
        imp.fileName = QStringLiteral("register.dbf");
        // -100 lies outside the converter's results 0, 1 and 2, so a register that could not be
        // written or opened is not mistaken for a refusal. The open is tried only after a
        // successful write.
        if (!writeDbfRegister(imp.filePath, key, o) || imp.openDbfFile() != DbfReader::Ok)
            return -100;
        // convertDbf() is given nothing but the date, so the register's kind has to be settled by
        // this step first.
        if (imp.marketCode == 4)
            imp.getShDbfType();
        else
            imp.getSzDbfType();
        // 1 means stored, 2 means the user cancelled the replacement, and 0 means the register was
        // refused.
        const int r = imp.convertDbf(QStringLiteral("2017-06-30"));
        imp.closeDbfFile();
        return r;
    }
    // Compares whole fields, not parts of them: a field that merely contains the text within a
    // longer one does not count.
    bool anyValue(const QString &text) const
    {
        for (const QStringList &v : got.values)
            if (v.contains(text))
                return true;
        return false;
    }
};

} // namespace

class TestDbfConverters : public QObject
{
    Q_OBJECT
private slots:
    // The row counts are the five holders plus the summary rows the family keeps: CACB gives 5 + 1
    // = 6, CACB2 gives 5 + 2 = 7, and S5 and T5 give 5 because no summary row is stored.
    void everyFamily_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<int>("summaryAt");     // index of the row whose field holds the marker
        QTest::addColumn<int>("markerField");
        QTest::addColumn<QString>("marker");
        // Five holders, one deleted record after the first, the family's summary rows.
        QTest::newRow("CA/CB") << "CACB" << 6 << "CA" << 0 << 1 << "0";
        // The marker "0" is expected in row 1, so the other summary row comes before it and the
        // first holder is at index 2. Later tests on CACB2 rely on this offset of two.
        QTest::newRow("CA/CB2") << "CACB2" << 7 << "CA" << 1 << 1 << "0";
        QTest::newRow("CAALL2") << "CACBALL2" << 6 << "CA" << 0 << 1 << "0";
        QTest::newRow("GA/GB") << "GAGB" << 7 << "GA" << 0 << 1 << "-1";
        QTest::newRow("GA/GB2") << "GAGB2" << 7 << "GA" << 1 << 1 << "0";
        // Here the five holders take rows 0 to 4, so the "-1" row is index 6, the last of seven.
        QTest::newRow("MC: summary rows last") << "MC" << 7 << "MC" << 6 << 0 << "-1";
        QTest::newRow("MC2 stored as MC") << "MC2" << 6 << "MC" << 0 << 0 << "0";
        QTest::newRow("NA") << "NA" << 6 << "NA" << 0 << 0 << "0";
        QTest::newRow("NA2 stored as NA") << "NA2" << 6 << "NA" << 0 << 0 << "0";
        QTest::newRow("s1: other markers dropped") << "S1" << 6 << "s1/s1c" << 5 << 7 << "总股本户数合计";
        QTest::newRow("s1c") << "S1C" << 6 << "s1/s1c" << 5 << 7 << "总股本户数合计";
        QTest::newRow("s4: closing row last") << "S4" << 6 << "s4" << 5 << 2 << "总股本数量";
        // This family has no summary row to look for, so the marker is the register date in the
        // first field of the first holder.
        QTest::newRow("s5: every record") << "S5" << 5 << "s5" << 0 << 0 << "2017-06-30";
        QTest::newRow("s10: closing row last") << "S10" << 6 << "s10" << 5 << 12 << "股东人数合计";
        QTest::newRow("t1: 802 last, later records unread") << "T1" << 6 << "t1" << 5 << 0 << "802";
        QTest::newRow("t2") << "T2" << 6 << "t2" << 5 << 0 << "802";
        QTest::newRow("t3") << "T3" << 6 << "t3" << 5 << 0 << "802";
        QTest::newRow("t5: summary not kept") << "T5" << 5 << "t5" << 0 << 4 << "2017-06-30";
    }
    void everyFamily()
    {
        QFETCH(QString, key);
        QFETCH(int, rows);
        QFETCH(QString, fileType);
        QFETCH(int, summaryAt);
        QFETCH(int, markerField);
        QFETCH(QString, marker);
        Harness h(dbfLayout(key).marketCode);
        QCOMPARE(h.run(key), 1);
        QVERIFY(h.got.called);
        // Compared before any row is indexed: a failing QCOMPARE leaves the function, so a short
        // result does not lead to an index past the end further down.
        QCOMPARE(h.got.rows, rows);
        QCOMPARE(h.got.fileType, fileType);
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.fileName, QStringLiteral("register.dbf"));
        // The importer notes the date once the write has succeeded;
        // withoutWriterNothingIsReported() checks the opposite case, where it stays empty.
        QCOMPARE(h.imp.importedDate, QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.values[summaryAt][markerField], marker);
        QVERIFY2(!h.anyValue(QStringLiteral("已删除股东")), "a deleted record was read");
        // The check for the deleted holder would also pass if every name were garbled. Finding a
        // real name proves that the text was decoded, which gives the absence its meaning.
        QVERIFY2(h.anyValue(fixtureHolderName(0)) || h.anyValue(fixtureHolderName(1)), "GBK names decode");
        QVERIFY(h.questions.isEmpty());
    }

    // The ranking kind in the register picks the name it is stored under: "L" gives the B kind,
    // such as CB or GB, and an unknown value like "X" keeps the combined name. The default options
    // of the other tests lead to the A kind. CACBALL2 ignores the field and is stored as CA even
    // with "L".
    void rankingKindDecidesStoredKind_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pmlx");
        QTest::addColumn<QString>("fileType");
        QTest::newRow("CA/CB L") << "CACB" << "L" << "CB";
        QTest::newRow("CA/CB other") << "CACB" << "X" << "CA/CB";
        QTest::newRow("CA/CB2 L") << "CACB2" << "L" << "CB";
        QTest::newRow("CA/CB2 other") << "CACB2" << "X" << "CA/CB2";
        QTest::newRow("GA/GB L") << "GAGB" << "L" << "GB";
        QTest::newRow("GA/GB2 other") << "GAGB2" << "X" << "GA/GB2";
        QTest::newRow("CAALL2 always CA") << "CACBALL2" << "L" << "CA";
    }
    void rankingKindDecidesStoredKind()
    {
        QFETCH(QString, key);
        QFETCH(QString, pmlx);
        QFETCH(QString, fileType);
        Harness h(0);
        RegisterOptions o;
        o.pmlx = pmlx;
        QCOMPARE(h.run(key, o), 1);
        QCOMPARE(h.got.fileType, fileType);
    }

    // Registers without their summary rows, or without a register date, store nothing.
    void refused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QString>("date");
        // Streaming a const char * into a data row stores it as a QString, so it matches the
        // column type and the QFETCH in the test. newRow() copies its tag, so the temporary behind
        // qPrintable may go at the end of the statement.
        for (const char *k : {"CACB", "CACB2", "CACBALL2", "GAGB", "GAGB2", "MC", "MC2"})
            QTest::newRow(qPrintable(QStringLiteral("%1 without summary rows").arg(k))) << k << false << "2017-06-30";
        QTest::newRow("NA whose first row is a holder") << "NA" << false << "2017-06-30";
        QTest::newRow("NA2 whose first row is a holder") << "NA2" << false << "2017-06-30";
        for (const char *k : {"CACB", "CACB2", "GAGB2", "MC", "NA2", "S4", "S5", "S10", "T1", "T2", "T3", "T5"})
            QTest::newRow(qPrintable(QStringLiteral("%1 without a date").arg(k))) << k << true << "";
        // Has the shape of a date but month 13 and day 45, so a check for a non-empty or
        // well-formed text would let it through.
        QTest::newRow("a date that is no date") << "CACB2" << true << "2017-13-45";
        // A Shanghai t register ends with its "802" summary record; without it the file was cut.
        for (const char *k : {"T1", "T2", "T3", "T5"})
            QTest::newRow(qPrintable(QStringLiteral("%1 without its 802 record").arg(k))) << k << false << "2017-06-30";
    }
    void refused()
    {
        QFETCH(QString, key);
        QFETCH(bool, summary);
        QFETCH(QString, date);
        Harness h(dbfLayout(key).marketCode);
        RegisterOptions o;
        o.summary = summary;
        o.date = date;
        QCOMPARE(h.run(key, o), 0);
        QVERIFY(!h.got.called);
        // A refusal has to come before the replace question, otherwise the user would agree to
        // replace data with a register that is then turned down.
        QVERIFY(h.questions.isEmpty());
    }

    // The cuts at the top-N limit (deleted records count towards the ranges).
    void topN_data()
    {
        // Each row gives the limit, the holders written, whether a deleted record is among them,
        // and the rows expected in storage. Summary rows come on top of the limit: MC has two of
        // them, while MC2, CACBALL2, S4, S10 and the t registers have one.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("holders");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("rows");
        QTest::newRow("MC N+2 records: read whole") << "MC" << 3 << 3 << false << 5;
        // Four holders and two summary rows make six records, one more than N + 2 = 5, so the cut
        // applies and leaves 3 + 2 = 5 rows.
        QTest::newRow("MC N+3 records: N holders and the summaries") << "MC" << 3 << 4 << false << 5;
        // The deleted record uses up one of the three holder places, so two holders and two
        // summary rows remain, 4 in all.
        QTest::newRow("MC: a deleted record takes a place") << "MC" << 3 << 4 << true << 4;
        QTest::newRow("MC2 N+1 records") << "MC2" << 3 << 3 << false << 4;
        QTest::newRow("MC2 N+2 records") << "MC2" << 3 << 4 << false << 4;
        QTest::newRow("CAALL2 1000 holders") << "CACBALL2" << 3 << 1000 << false << 1001;
        // The limit of 3 has no effect on this family. Its own cut is at 1000 holders, so 1001
        // holders and one summary row give 1000 + 1 rows, the same as for 1000 holders.
        QTest::newRow("CAALL2 1001 holders: fixed limit") << "CACBALL2" << 3 << 1001 << false << 1001;
        QTest::newRow("s4 below the limit") << "S4" << 3 << 2 << false << 3;
        QTest::newRow("s4 over the limit keeps the closing row") << "S4" << 3 << 5 << false << 4;
        // Among the first three records one is deleted, which leaves two holders and the closing
        // row.
        QTest::newRow("s4 deleted record counts") << "S4" << 3 << 5 << true << 3;
        QTest::newRow("s10 over the limit") << "S10" << 3 << 5 << false << 4;
        QTest::newRow("t2 at the limit") << "T2" << 3 << 3 << false << 4;
        QTest::newRow("t2 over the limit") << "T2" << 3 << 6 << false << 4;
        QTest::newRow("t3 over the limit") << "T3" << 3 << 6 << false << 4;
        // Unlike in S4, the deleted record takes no place here: the largest three holders are
        // picked from the live ones and the summary follows, so 3 + 1 rows remain.
        QTest::newRow("t1 over the limit") << "T1" << 3 << 6 << true << 4;
        QTest::newRow("t1 below the limit") << "T1" << 10 << 6 << true << 7;
    }
    void topN()
    {
        QFETCH(QString, key);
        QFETCH(int, limit);
        QFETCH(int, holders);
        QFETCH(bool, deleted);
        QFETCH(int, rows);
        Harness h(dbfLayout(key).marketCode);
        h.imp.maxHolderCount = limit;
        RegisterOptions o;
        o.holders = holders;
        o.deletedRecord = deleted;
        QCOMPARE(h.run(key, o), 1);
        QCOMPARE(h.got.rows, rows);
    }

    // The limit must pick by size and not by position in the file. The expected values are the
    // eight fixture holdings sorted downwards, the first three of which must fill rows 0 to 2,
    // with the "802" row behind them.
    void t1KeepsLargestHoldersAndSummaryLast()
    {
        Harness h(4);
        h.imp.maxHolderCount = 3;
        RegisterOptions o;
        o.holders = 8;
        QCOMPARE(h.run(QStringLiteral("T1"), o), 1);
        QList<qint64> expected;
        for (int i = 0; i < 8; ++i)
            expected << fixtureHolding(i);
        std::sort(expected.begin(), expected.end(), std::greater<qint64>());
        QCOMPARE(h.got.rows, 4);
        // Field 14 is where a t1 row carries the holding that decides the ranking.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(h.got.values[i][14], QString::number(expected[i]));
        QCOMPARE(h.got.values[3][0], QStringLiteral("802"));
    }

    // A register longer than one block of the reader, with a deleted record: every holder's
    // row holds its own values, the repeated ones (categories, credit holdings, ratios) as
    // well as the unique ones, whichever record was read before it.
    void rowsHoldTheirOwnValuesAcrossBlocks()
    {
        Harness h(0);
        RegisterOptions o;
        o.holders = 6000; // about 1.6 MB
        QCOMPARE(h.run(QStringLiteral("CACB2"), o), 1);
        // The deleted record adds nothing to the count, so the rows are the 6000 holders and the
        // two summary rows ahead of them.
        QCOMPARE(h.got.rows, o.holders + 2);
        for (int i = 0; i < o.holders; ++i) {
            const QStringList &v = h.got.values[i + 2];
            // Used as the failure message, since the loop runs the same checks for thousands of
            // rows and the failing expression alone would not tell which holder went wrong.
            const QString at = QString::number(i);
            // The sequence number runs on without a gap, so the skipped deleted record must not
            // shift the holders after it: holder i stands in row i + 2 with number i + 1.
            QVERIFY2(v[1] == QString::number(i + 1), qPrintable(at));
            QVERIFY2(v[2] == fixtureHolderName(i), qPrintable(at));
            QVERIFY2(v[5] == QString::number(fixtureHolding(i)), qPrintable(at));
            // Every third holder has 100 and the others 0, so a value left over from the record
            // before would show up at once.
            QVERIFY2(v[7] == (i % 3 == 0 ? QStringLiteral("100") : QStringLiteral("0")), qPrintable(at));
            QVERIFY2(v[9] == QStringLiteral("0.0123"), qPrintable(at));
            QVERIFY2(v[10] == QStringLiteral("广东省深圳市福田区深南大道%1号").arg(i + 1), qPrintable(at));
            QVERIFY2(v[15] == (i % 2 ? QStringLiteral("境内自然人") : QStringLiteral("境内法人")), qPrintable(at));
        }
    }

    // A long reading shared out over threads gives the rows a reading front to back gives,
    // wherever its stretches split (the register has a deleted record and repeated values), and
    // a damaged holding is told for the first record that has one, whichever thread met it.
    void readingSharedOutOverThreads_data()
    {
        // The register has 303 records: two summary rows, 300 holders and one deleted record.
        // Split evenly over four threads, a stretch is about 76 records, so record 120 falls into
        // the second and record 290 into the last.
        QTest::addColumn<int>("threads");
        QTest::addColumn<QList<int>>("damaged"); // 1-based records whose CGSL is "NaN"
        QTest::newRow("two threads") << 2 << QList<int>();
        QTest::newRow("four threads") << 4 << QList<int>();
        QTest::newRow("damage in the last stretch") << 3 << QList<int>{290};
        // The later record is listed first, so the expected one, 120, has to be found as the
        // minimum and not taken from the front of the list.
        QTest::newRow("damage in the second and the last stretch") << 4 << QList<int>{290, 120};
        QTest::newRow("damage in the first and the last record") << 4 << QList<int>{303, 3};
    }
    void readingSharedOutOverThreads()
    {
        QFETCH(int, threads);
        QFETCH(QList<int>, damaged);
        // The two settings are static and would carry over into later tests. A failing check
        // returns from the middle of the function, so they are put back by a destructor, which
        // runs on that path too.
        struct Settings
        {
            ~Settings()
            {
                RegisterImporter::readingThreadsOverride = 0;
                RegisterImporter::parallelRecords = 65536;
            }
        } settings;
        RegisterOptions o;
        o.holders = 300;
        // The bytes are built and damaged once and written out for both readings, so any
        // difference between the results comes from the reading alone.
        QByteArray bytes = dbfRegisterBytes(QStringLiteral("CACB2"), o);
        for (int record : qAsConst(damaged))
            QVERIFY(setDbfField(bytes, record, "CGSL", "NaN"));
        // Returns an empty text when the register was stored, and otherwise the reason it was not.
        // The Qt Test macros leave with a bare return and cannot be used in a lambda that returns
        // a value, so a failed set-up is reported as text too.
        auto read = [&](int threadCount, QList<QStringList> *rows) {
            RegisterImporter::readingThreadsOverride = threadCount;
            // A threshold of 1 makes even 303 records long enough to be shared out, while 65536 is
            // far above that count and keeps the single-thread reading front to back.
            RegisterImporter::parallelRecords = threadCount > 1 ? 1 : 65536;
            Harness h(0);
            h.imp.filePath = h.dir.filePath(QStringLiteral("CACB2.dbf"));
            h.imp.fileName = QStringLiteral("register.dbf");
            QFile file(h.imp.filePath);
            // The comma expression closes the file and yields false, so the chain goes on to
            // openDbfFile(). Without the close at this point, written bytes could still sit in the
            // buffer when the importer reads the file.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || (file.close(), false)
                || h.imp.openDbfFile() != DbfReader::Ok)
                return QStringLiteral("cannot write or open the register");
            h.imp.getSzDbfType();
            const int r = h.imp.convertDbf(QStringLiteral("2017-06-30"));
            h.imp.closeDbfFile();
            *rows = h.got.values;
            return r == 1 ? QString() : h.imp.refusalDetail;
        };
        QList<QStringList> frontToBack, shared;
        const QString once = read(1, &frontToBack);
        // Covers the refused cases as well: the shared reading must give the very text of the
        // front-to-back one.
        QCOMPARE(read(threads, &shared), once);
        if (damaged.isEmpty()) {
            // Two readings that failed in the same way would also compare equal, so the reference
            // must be shown to have succeeded before its rows count for anything.
            QVERIFY(once.isEmpty());
            QCOMPARE(shared.size(), o.holders + 2);
            QCOMPARE(shared, frontToBack);
        } else {
            const int first = *std::min_element(damaged.begin(), damaged.end());
            // For damage in records 290 and 120 the text must name record 120.
            QVERIFY2(once.contains(QStringLiteral("第%1条记录").arg(first)), qPrintable(once));
        }
    }

    void topT1ListSplitsSummaryOff()
    {
        // A summary whose holding column is filled would sort first; it must stay last.
        RegisterImporter imp;
        imp.maxHolderCount = 2;
        RowList<QCOM_T1FileItem> rows;
        // With a limit of 2, the holdings 10, 1,000 and 30 leave 1,000 and 30 in that order, and
        // 10 is cut. The fourth row becomes the "802" summary below and is appended outside the
        // limit, which gives three entries.
        for (const char *cysl : {"10", "1,000", "30", "999999999"}) {
            auto *r = new QCOM_T1FileItem;
            r->SJLX = QStringLiteral("801");
            r->CYSL = QString::fromLatin1(cysl);
            rows << r;
        }
        rows.last()->SJLX = QStringLiteral("802");
        const QList<QCOM_T1FileItem *> top = imp.getTopT1List(rows);
        QCOMPARE(top.size(), 3);
        QCOMPARE(top[0]->CYSL, QStringLiteral("1,000")); // grouped digits parse, not 0
        QCOMPARE(top[1]->CYSL, QStringLiteral("30"));
        QCOMPARE(top[2]->SJLX, QStringLiteral("802"));
        QCOMPARE(rows[0]->CYSL, QStringLiteral("10")); // the caller's order is kept
    }

    void parseCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "1234567" << 1234567LL << true;
        QTest::newRow("grouped") << "1,234,567" << 1234567LL << true;
        QTest::newRow("full-width grouping") << "1，234" << 1234LL << true;
        QTest::newRow("blanks") << "  42 " << 42LL << true;
        QTest::newRow("decimals") << "100.00" << 100LL << true;
        // This is 2^53 + 1, which a double cannot hold: parsed by way of a double it would come
        // back as 9007199254740992.
        QTest::newRow("beyond a double") << "9007199254740993" << 9007199254740993LL << true;
        QTest::newRow("text") << "abc" << 0LL << false;
        QTest::newRow("empty") << "" << 0LL << false;
    }
    void parseCount()
    {
        QFETCH(QString, text);
        QFETCH(qlonglong, value);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so a parseCount() that leaves the flag
        // untouched fails the test.
        bool good = !ok;
        QCOMPARE(RegisterImporter::parseCount(text, &good), qint64(value));
        QCOMPARE(good, ok);
    }

    // The one check of a holding every reading makes: a whole number of shares >= 0 as a
    // register writes it (a dBASE number field, a sheet's text or number), nothing else.
    void shareCounts_data()
    {
        // A field that is empty, blank or filled with dashes passes as "no holding", so a true
        // result does not promise that the text contains a number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("count");
        QTest::newRow("plain") << "1234567" << true;
        QTest::newRow("right-aligned in its field") << "         1234567" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("empty: no holding") << "" << true;
        QTest::newRow("blanks: no holding") << "    " << true;
        QTest::newRow("dashes: no holding") << "----" << true;
        QTest::newRow("grouped") << "1,234,567" << true;
        QTest::newRow("full-width grouping") << "1，234" << true;
        QTest::newRow("zero decimals") << "1234.00" << true;
        QTest::newRow("plus sign") << "+100" << true;
        // The largest accepted count. One share more is refused here, although parseCount() reads
        // that number exactly: the two functions have different limits.
        QTest::newRow("2^53") << "9007199254740992" << true;
        QTest::newRow("2^53 + 1") << "9007199254740993" << false;
        QTest::newRow("1e308") << "1e308" << false;
        QTest::newRow("all nines of a 20-byte field") << "99999999999999999999" << false;
        QTest::newRow("negative") << "-100" << false;
        QTest::newRow("negative zero") << "-0" << false;
        QTest::newRow("half a share") << "100.5" << false;
        QTest::newRow("NaN") << "NaN" << false;
        QTest::newRow("inf") << "inf" << false;
        QTest::newRow("-inf") << "-inf" << false;
        QTest::newRow("text") << "abc" << false;
        QTest::newRow("a name in the count column") << "张三" << false;
        // The whole text must be a number; leading digits are not enough.
        QTest::newRow("digits then text") << "100股" << false;
        QTest::newRow("a sign alone") << "+" << false;
        QTest::newRow("decimals alone") << ".00" << false;
    }
    void shareCounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, count);
        QCOMPARE(RegisterImporter::isShareCount(text), count);
        // The bytes of a dBASE field: a holding there is written in ASCII digits only.
        const QByteArray bytes = fixtures::gbk(text);
        // The cast matters where char is signed: the bytes of a Chinese character would be
        // negative there and pass as smaller than 0x80.
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
        // The byte overload must agree with the text one for ASCII input and refuse the rest. The
        // full-width comma in "1，234" shows the difference: accepted as text, refused as field
        // bytes.
        QCOMPARE(RegisterImporter::isShareCount(bytes.constData(), bytes.constData() + bytes.size()), count && ascii);
    }

    // Holdings kept in number fields with decimals ("1000.00") are whole numbers of shares:
    // such a register is read, each holding as its plain digits (as a workbook's is).
    void holdingsWithZeroDecimalsStayAccepted()
    {
        Harness h(0);
        // A copy, since the number of decimals is changed below and the shared layout must stay as
        // it is for other tests.
        RegisterLayout layout = dbfLayout(QStringLiteral("CACB2"));
        for (DbfField &f : layout.fields)
            if (f.name == QLatin1String("PTZHCGSL") || f.name == QLatin1String("XYZHCGSL") || f.name == QLatin1String("CGSL"))
                f.decimals = 2;
        DbfWriter w(layout.fields);
        const RegisterRecords records = registerRecords(layout, RegisterOptions());
        for (int i = 0; i < records.values.size(); ++i)
            w.addRecord(records.values.at(i), records.deleted.at(i));
        h.imp.filePath = h.dir.filePath(QStringLiteral("decimals.dbf"));
        h.imp.fileName = QStringLiteral("decimals.dbf");
        QVERIFY(w.save(h.imp.filePath));
        QCOMPARE(h.imp.openDbfFile(), DbfReader::Ok);
        h.imp.getSzDbfType();
        QCOMPARE(h.imp.convertDbf(QStringLiteral("2017-06-30")), 1);
        // Row 2 is the first holder, after the two summary rows. Its holding must come out without
        // the ".00" it was written with.
        QCOMPARE(h.got.values[2][8], QString::number(fixtureHolding(0)));
    }

    // Each row sets what is stored for the date, whether the date is matched and how the user
    // answers, then gives the result and the exact question. Q0004 asks about Shenzhen data and
    // Q0024 about Shanghai data. On a matched date the text starts with the period and uses Q0036
    // if something is stored, or Q0037 if not.
    void replaceQuestion_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("imported");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("hadData");
        QTest::newRow("replace, Ok") << "CACB2" << "CA" << false << true << 1 << "Q0004(2017-06-30,CA)" << true;
        QTest::newRow("replace, Cancel") << "CACB2" << "GB" << false << false << 2 << "Q0004(2017-06-30,GB)" << false;
        QTest::newRow("matched date") << "MC" << "MC" << true << true << 1 << "期数：2017-06-30\nQ0036(MC,A)" << true;
        // The kind "HB" is shown to the user as 合并, not by its code.
        QTest::newRow("merged import is named") << "GAGB" << "HB" << false << true << 1 << "Q0004(2017-06-30,合并)" << true;
        // Credit data does not stand in the way of a holder register: nothing is asked even on a
        // matched date, and the writer is told that there is no earlier data.
        QTest::newRow("only credit data: no question") << "CACB" << "NA" << true << true << 1 << "" << false;
        QTest::newRow("nothing imported, matched") << "CACB" << "" << true << true << 1 << "期数：2017-06-30\nQ0037(A,)" << false;
        QTest::newRow("nothing imported, matched, Cancel") << "CACB" << "" << true << false << 2 << "期数：2017-06-30\nQ0037(A,)" << false;
        QTest::newRow("Shanghai kind for t1") << "T1" << "t2" << false << true << 1 << "Q0024(2017-06-30,t2)" << true;
        // The same stored kind is passed over for a t1 but raises the question for a t3, so what
        // counts as earlier data depends on the register being read.
        QTest::newRow("s2d does not stop a t1") << "T1" << "s2d" << false << true << 1 << "" << false;
        QTest::newRow("s2d stops a t3") << "T3" << "s2d" << false << true << 1 << "Q0024(2017-06-30,s2d)" << true;
        QTest::newRow("Shenzhen kind for s4: no question") << "S4" << "CA" << true << true << 1 << "" << false;
        QTest::newRow("credit: matched date") << "S5" << "" << true << false << 2 << "期数：2017-06-30\nQ0037(A,)" << false;
    }
    void replaceQuestion()
    {
        QFETCH(QString, key);
        QFETCH(QString, imported);
        QFETCH(bool, matched);
        QFETCH(bool, answer);
        QFETCH(int, result);
        QFETCH(QString, question);
        QFETCH(bool, hadData);
        Harness h(dbfLayout(key).marketCode);
        h.imp.shareStructure = QStringLiteral("2");
        h.imp.aShareCode = QStringLiteral("000001");
        // Differs from the A share's code, so the register belongs to the other share of the pair.
        // The questions for a matched date name the A side.
        h.imp.currentStockCode = QStringLiteral("200001");
        h.importedType = imported;
        h.matched = matched;
        h.answer = answer;
        QCOMPARE(h.run(key), result);
        // Joining makes one comparison do for every case: no question gives the empty text, and an
        // unexpected second one shows up behind the bar.
        QCOMPARE(h.questions.join(QLatin1Char('|')), question);
        QCOMPARE(h.got.called, result == 1);
        if (result == 1 && key != QLatin1String("NA2"))
            QCOMPARE(h.got.hadData, hadData);
    }

    void questionGoesThroughThePromptSeam()
    {
        Harness h(0);
        // With both seams empty the importer builds the text from the message catalogue and asks
        // through the installed prompt handler, the path that the other tests bypass.
        h.imp.seams.askQuestion = nullptr;
        h.imp.seams.messageText = nullptr;
        h.importedType = QStringLiteral("CA");
        setMessageCatalogPath(testutil::stageDir() + QStringLiteral("/msg.ini"));
        ScriptedPromptHandler prompts;
        prompts.answerNext(PROMPT_CANCEL);
        QCOMPARE(h.run(QStringLiteral("CACB2")), 2);
        QCOMPARE(prompts.messages.size(), 1);
        const PromptRequest &q = prompts.messages[0];
        QCOMPARE(q.icon, PromptIcon::Question);
        QVERIFY(q.withCancel);
        // Cancel is the default button, so confirming without reading does not overwrite stored
        // data.
        QVERIFY(q.cancelIsDefault);
        QCOMPARE(q.title, QStringLiteral("提示信息"));
        QCOMPARE(q.text, QStringLiteral("2017-06-30期已导入CA数据，是否覆盖？"));
        QVERIFY(!h.got.called);
    }

    // Switching the question off must not hide that data exists: the writer is still told so
    // through hadData, since it has rows to replace.
    void agreedBeforehandAsksNothing()
    {
        Harness h(0);
        h.imp.askBeforeReplace = false;
        h.importedType = QStringLiteral("CA");
        h.matched = true;
        QCOMPARE(h.run(QStringLiteral("CACB2")), 1);
        QVERIFY(h.questions.isEmpty());
        QVERIFY(h.got.hadData);
    }

    void creditNeedsTheAShare()
    {
        Harness h(0);
        h.imp.shareStructure = QStringLiteral("2");
        h.imp.aShareCode = QStringLiteral("000001");
        h.imp.currentStockCode = QStringLiteral("200001");
        // With share structure "2" this credit register is accepted only while the current code is
        // the A share's. The second run uses the same importer, so an earlier refusal must not
        // block a later conversion.
        QCOMPARE(h.run(QStringLiteral("NA")), 0);
        QVERIFY(!h.got.called);
        h.imp.currentStockCode = h.imp.aShareCode;
        QCOMPARE(h.run(QStringLiteral("NA")), 1);
    }

    // What is stored decides the questions and what the writer replaces: a reading of it that
    // fails refuses the register before anything is asked or written, never "nothing stored".
    void storedDataUnreadable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shareStructure");
        QTest::addColumn<bool>("kinds");
        QTest::addColumn<bool>("match");
        QTest::newRow("CA: the kinds imported for the date") << "CACB2" << "0" << true << false;
        QTest::newRow("t1: the A/B pairing of the date") << "T1" << "0" << false << true;
        QTest::newRow("NA of an A+B company: the pairing of the date") << "NA" << "2" << false << true;
    }
    void storedDataUnreadable()
    {
        QFETCH(QString, key);
        QFETCH(QString, shareStructure);
        QFETCH(bool, kinds);
        QFETCH(bool, match);
        Harness h(key == "T1" ? 4 : 0);
        h.imp.shareStructure = shareStructure;
        // Both codes are equal so that the credit register is not refused for belonging to the
        // wrong share, which would give 0 before the failing read is reached.
        h.imp.currentStockCode = h.imp.aShareCode = QStringLiteral("000001");
        h.kindsUnreadable = kinds;
        h.matchUnreadable = match;
        QCOMPARE(h.run(key), 0);
        // Several causes lead to the result 0, so the reason is compared as well to show that the
        // failed read was the one that stopped the conversion.
        QCOMPARE(h.imp.refusal, RegisterImporter::Refusal::StoreUnreadable);
        QVERIFY(!h.got.called);
        QVERIFY(h.questions.isEmpty());
    }

    // The layout number says which of the two MC forms the merged file has. A number other than 1
    // or 2 is refused without a write.
    void mergedImportStoresItsRows_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("result");
        QTest::newRow("MC layout") << 1 << 1;
        QTest::newRow("MC2 layout") << 2 << 1;
        QTest::newRow("unknown layout") << 3 << 0;
    }
    void mergedImportStoresItsRows()
    {
        QFETCH(int, layout);
        QFETCH(int, result);
        Harness h(0);
        h.imp.hbGenFileName = QStringLiteral("DQMC01.DBF");
        h.imp.hbGenFileKind = layout;
        RowList<QCOM_MCFileItem> merged; // the merge owns what it lends
        for (const char *xh : {"1", "2", "0", "-1"}) {
            auto *r = new QCOM_MCFileItem;
            r->XH = QString::fromLatin1(xh);
            r->DHHM = QStringLiteral("2017-06-30");
            merged << r;
        }
        // The list is built by the test and handed over ready, so no file is opened or recognised,
        // and merged has to outlive the conversion call.
        h.imp.hbMcRows = merged;
        h.importedType = QStringLiteral("MC"); // no question: the merged run asked already
        QCOMPARE(h.imp.doDbf_MCFile_HB(), result);
        QCOMPARE(h.got.called, result == 1);
        QVERIFY(h.questions.isEmpty());
        if (result == 1) {
            QCOMPARE(h.got.fileType, QStringLiteral("HB"));
            QCOMPARE(h.got.fileName, QStringLiteral("DQMC01.DBF"));
            QCOMPARE(h.got.rows, 4);
            // No question was asked, yet the writer must learn of the stored MC data so that it
            // replaces it.
            QVERIFY(h.got.hadData);
        }
    }

    void mergedT1UsesTheMergeDate()
    {
        Harness h(4);
        h.imp.hbGenFileName = QStringLiteral("t1.dbf");
        // The merge converter takes no date argument: the date set here beforehand is the one that
        // must reach the writer.
        h.imp.importedDate = QStringLiteral("2017-06-30");
        RowList<QCOM_T1FileItem> merged;
        auto *r = new QCOM_T1FileItem;
        r->SJLX = QStringLiteral("802");
        merged << r;
        h.imp.hbT1Rows = merged;
        QCOMPARE(h.imp.doDbf_t1FileHB(), 1);
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.fileType, QStringLiteral("HB"));
        // The credit side of the merge: an empty t5 list still replaces the date's credit rows.
        h.imp.hbCreFileName = QStringLiteral("t5.dbf");
        // The t5 row list is left empty on purpose. The captured kind changing from "HB" to "t5"
        // proves that a second write took place although it carries zero rows.
        QCOMPARE(h.imp.doDbf_t5FileHB(), 1);
        QCOMPARE(h.got.fileType, QStringLiteral("t5"));
        QCOMPARE(h.got.fileName, QStringLiteral("t5.dbf"));
        QCOMPARE(h.got.rows, 0);
    }

    // The converter holds a CA register's texts compactly (in the row, or in blocks shared by
    // many rows): every text reads back as decoded, also after the rows before it were freed.
    void compactRowTexts_data()
    {
        // Each row names a column, the text written into it and the text expected back. They
        // differ where the padding around a value is dropped; the rest must return unchanged.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ASCII, seven characters") << "YZBM" << "5180001" << "5180001";
        QTest::newRow("ASCII, eight characters") << "YZBM" << "51800012" << "51800012";
        QTest::newRow("ASCII identity number") << "ZJDM" << "44030119800101123X" << "44030119800101123X";
        QTest::newRow("GB18030 two-byte name") << "ZQZHMC" << "深圳市测试股份有限公司" << "深圳市测试股份有限公司";
        QTest::newRow("GB18030 two-byte, short") << "ZQZHMC" << "王五" << "王五";
        QTest::newRow("GB18030 two-byte Latin letters") << "ZQZHMC" << "Müller Café" << "Müller Café";
        // 𠮷 lies outside the basic plane, so it is one character in the file but a surrogate pair
        // of two QChars in memory. Lengths counted in characters, bytes and QChars all differ
        // here.
        QTest::newRow("GB18030 four-byte characters") << "ZQZHMC" << "王𠮷㐀" << "王𠮷㐀";
        QTest::newRow("ASCII and two-byte mixed") << "TXDZ" << "深南大道100号A座" << "深南大道100号A座";
        QTest::newRow("empty field") << "TXDZ" << "" << "";
        QTest::newRow("trailing spaces") << "ZJDM" << "ABC123    " << "ABC123";
        QTest::newRow("leading and trailing spaces") << "TXDZ" << "  深南大道  " << "深南大道";
        // The ideographic space is not an ASCII blank, yet it is dropped at the end of a field
        // like one.
        QTest::newRow("ideographic space at the end") << "TXDZ" << "深南大道　" << "深南大道";
        QTest::newRow("whole number") << "PTZHCGSL" << "1234567890" << "1234567890";
        QTest::newRow("digits and signs, fourteen") << "DHHM" << "0755-8888/12.X" << "0755-8888/12.X";
        QTest::newRow("digits and signs, sixteen") << "DHHM" << "0755-88880000:12" << "0755-88880000:12";
        QTest::newRow("digits and a letter") << "DHHM" << "0755-8888a" << "0755-8888a";
    }
    void compactRowTexts()
    {
        QFETCH(QString, column);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        const RegisterLayout &layout = dbfLayout(QStringLiteral("CACB2"));
        // The position is looked up by name and then serves three times: for the value written,
        // for the captured row and for field() on the stored row.
        const int pos = layout.columns().indexOf(column);
        QVERIFY(pos >= 0);
        RegisterOptions o;
        o.holders = 6;
        // Without a deleted record the holders lie directly behind one another, so holder numbers
        // and row numbers keep a fixed distance.
        o.deletedRecord = false;
        RegisterRecords records = registerRecords(layout, o);
        // Holders 1, 2, 4 and 5 carry the text (rows next to each other, and rows apart, share
        // it); holders 0 and 3 carry a text of their own.
        DbfWriter writer(layout.fields);
        int holder = 0;
        for (int r = 0; r < records.values.size(); ++r) {
            QStringList values = records.values[r];
            // Summary rows carry "0" or "-1" as their sequence number. They are written unchanged
            // and do not advance the holder count.
            const bool summaryRow = values.value(1).trimmed() == QLatin1String("0") ||
                                    values.value(1).trimmed() == QLatin1String("-1");
            if (!summaryRow) {
                // Holders 0 and 3 get "90" and "93", which breaks the run of equal texts between
                // holders 2 and 4.
                values[pos] = holder % 3 == 0 ? QString::number(90 + holder) : written;
                ++holder;
            }
            writer.addRecord(values, records.deleted.value(r));
        }
        Harness h(0);
        h.imp.filePath = h.dir.filePath(QStringLiteral("register.dbf"));
        QVERIFY(writer.save(h.imp.filePath));
        QCOMPARE(h.imp.openDbfFile(), DbfReader::Ok);
        h.imp.getSzDbfType();
        QCOMPARE(h.imp.convertDbf(QStringLiteral("2017-06-30")), 1);
        h.imp.closeDbfFile();
        QCOMPARE(holder, 6);
        QCOMPARE(h.got.rows, 8); // two summary rows and six holders
        auto expectedOf = [&](int holderNo) { return holderNo % 3 == 0 ? QString::number(90 + holderNo) : expected; };
        for (int k = 0; k < 6; ++k)
            QCOMPARE(h.got.values[2 + k][pos], expectedOf(k));

        // Freed as the writer frees them (emptied), and deleted: the later rows keep their texts.
        RowList<QCOM_CACBFileItem> &rows = h.imp.caRows;
        QCOMPARE(rows.size(), 8);
        *rows[2] = QCOM_CACBFileItem();
        *rows[3] = QCOM_CACBFileItem();
        // An emptied row must read as null, which shows that its text was really let go and the
        // checks below test what remains.
        QVERIFY(rows[3]->field(pos).isNull());
        // Index 4 is holder 2 and goes first, so that removing row 0 does not shift it. Of the
        // holders sharing one text, 1 is then emptied and 2 deleted, while 4 and 5 must still read
        // it.
        rows.removeRow(4);
        rows.removeRow(0);
        QCOMPARE(rows.size(), 6);
        // Left: the "0" row, the two emptied rows, holders 3, 4 and 5.
        QCOMPARE(rows[0]->XH.trimmed(), QStringLiteral("0"));
        for (int k = 3; k < 6; ++k) {
            const QCOM_CACBFileItem *row = rows[k];
            QCOMPARE(row->field(pos).toString(), expectedOf(k));
            // Row k now holds holder k, whose sequence number is k + 1, so this confirms that the
            // right rows were left.
            QCOMPARE(QString(row->XH), QString::number(k + 1));
        }
        rows.clearRows();
    }

    // The blocks that hold the longer texts go back once their last text is gone.
    void textBlocksGoWithTheirLastText()
    {
        // The count covers the whole program, so the checks compare against this starting value
        // and not against zero.
        const int before = RowTextBlocks::blockCount();
        std::vector<RowText> texts;
        {
            // The scope ends before the counting starts. From then on the blocks are kept alive by
            // the texts alone and not by the object that handed them out.
            RowTextBlocks blocks;
            const int count = 150000; // 24 bytes each: more than one block
            texts.reserve(count);
            for (int i = 0; i < count; ++i) {
                // Starting at 10^18 makes every text 19 digits long and different, so a text that
                // reads back wrongly also shows which entry it came from.
                const QByteArray bytes = QByteArray::number(1000000000000000000LL + i);
                texts.push_back(RowText::fromLatin1(bytes.constData(), bytes.size(), blocks));
            }
        }
        QVERIFY(RowTextBlocks::blockCount() >= before + 2);
        const int filled = RowTextBlocks::blockCount();
        // A copy keeps its text when the original goes.
        const RowText kept = texts[100000];
        // Removes entry 100000, the source of the copy, along with the rest of the first 120000.
        // The other 30000 move to the front, so entry k now stands for number 120000 + k.
        texts.erase(texts.begin(), texts.begin() + 120000);
        QVERIFY(RowTextBlocks::blockCount() < filled);
        QCOMPARE(kept.toString(), QStringLiteral("1000000000000100000"));
        for (int k = 0; k < int(texts.size()); k += 997)
            QCOMPARE(texts[size_t(k)].toString(), QString::number(1000000000000000000LL + 120000 + k));
        // A text held in a block must equal one built separately from a QString: the comparison
        // goes by content, not by where the characters lie.
        QVERIFY(texts.front() == RowText(QStringLiteral("1000000000000120000")));
        texts.clear();
        QCOMPARE(RowTextBlocks::blockCount(), before + 1); // the one `kept` lies in
    }

    // A register that is otherwise valid ends with 0 when no writer is set, and the date stays
    // empty, so a caller is not told of an import that was not stored.
    void withoutWriterNothingIsReported()
    {
        Harness h(0);
        h.imp.seams.writeCACB2 = nullptr;
        QCOMPARE(h.run(QStringLiteral("CACB2")), 0);
        QVERIFY(h.imp.importedDate.isEmpty());
    }
};

LUMO_TEST_GUILESS_MAIN(TestDbfConverters)
#include "tst_dbfconverters.moc"
