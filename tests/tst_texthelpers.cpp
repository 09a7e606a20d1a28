/*
 * Checks the helpers that turn stored values into display, link and script text, along with the
 * average holding cost, the decoder for long reads, background disposal and some shared constants.
 * Most checks are tables: a _data slot adds rows and the slot of the same name runs once for each,
 * so a new case usually needs just a row. Expected values are literal texts, which makes rounding,
 * separators and the fallbacks for bad input part of what is fixed here. The global g_appConfig is
 * shared state, which marketLabel replaces for a single call and then puts back.
 */
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/CommonItems.h"
#include "common/LaterDisposal.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "DBSrc/sqlitereader.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Slots named like the helper they test call it through ::, because inside the class the plain
// name finds the slot itself, which takes no arguments.
class TestTextHelpers : public QObject
{
    Q_OBJECT
private slots:
    // What an import is done with is freed beside the caller, one hand-over after the other;
    // wait() returns once the last is freed.
    void laterDisposalFreesBesideTheCaller()
    {
        // The jobs hold mutex and freedOn by reference, so both must outlive them; wait() runs
        // before this function can return.
        std::mutex mutex;
        std::vector<std::thread::id> freedOn;
        auto held = std::make_shared<int>(1);
        const std::weak_ptr<int> watch = held;
        // Moving held into the closure leaves no owner in the test, only the weak watch. The
        // lambda is mutable because reset() changes the captured pointer, and resetting in the
        // body frees the value there even if the closure object lives on.
        laterdisposal::hand([held = std::move(held), &mutex, &freedOn]() mutable {
            held.reset();
            std::lock_guard<std::mutex> lock(mutex);
            freedOn.push_back(std::this_thread::get_id());
        });
        laterdisposal::hand([&mutex, &freedOn] {
            std::lock_guard<std::mutex> lock(mutex);
            freedOn.push_back(std::this_thread::get_id());
        });
        // Without the wait the checks would race with the jobs: watch might not have expired yet
        // and freedOn might hold fewer than two entries.
        laterdisposal::wait();
        QVERIFY(watch.expired());
        QCOMPARE(int(freedOn.size()), 2);
        QVERIFY(freedOn[0] != std::this_thread::get_id());
        QVERIFY(freedOn[1] != std::this_thread::get_id());
    }

    // Recurring texts of a long read are decoded once and shared; every text, those beyond what
    // is kept too, reads back as its own bytes decode.
    void rawTextsDecodeOncePerText()
    {
        RawTexts texts;
        // A null pointer gives a null string and zero bytes at a real address give an empty one,
        // so a missing value can still be told from a blank one.
        QVERIFY(texts.text(nullptr, 0).isNull());
        const QString empty = texts.text("", 0);
        QVERIFY(!empty.isNull() && empty.isEmpty());
        const QByteArray region = QStringLiteral("广东省深圳市").toUtf8();
        const QString first = texts.text(region.constData(), region.size());
        QCOMPARE(first, QStringLiteral("广东省深圳市"));
        // Another buffer holding the same bytes gives the string already decoded.
        const QByteArray again = region + "tail";
        // Comparing constData() compares addresses, not text. Equal pointers show that both
        // strings share one buffer; equal text would also pass if the bytes had been decoded
        // twice.
        QCOMPARE(texts.text(again.constData(), region.size()).constData(), first.constData());
        // The region takes 18 bytes, three per character, so 15 bytes end exactly after 圳. The
        // length has to count when a known text is looked up, or the longer string would come
        // back.
        QCOMPARE(texts.text(again.constData(), region.size() - 3), QStringLiteral("广东省深圳"));
        // 0xE5 opens a three-byte UTF-8 sequence that 'b' cannot continue. Damaged bytes must come
        // out just as QString::fromUtf8 renders them.
        const char damaged[] = {'a', char(0xE5), 'b'};
        QCOMPARE(texts.text(damaged, 3), QString::fromUtf8(damaged, 3));
        QList<QByteArray> many;
        for (int k = 0; k < 5000; ++k)
            many << QByteArray::number(k * 7919) + "号";
        // The second pass asks for each text again after all 5000 distinct ones have been seen, so
        // repeats are checked as well as first reads.
        for (int pass = 0; pass < 2; ++pass)
            for (const QByteArray &bytes : qAsConst(many))
                QCOMPARE(texts.text(bytes.constData(), bytes.size()), QString::fromUtf8(bytes));
        // The early text still comes from its first buffer, so the flood of later texts must not
        // displace it.
        QCOMPARE(texts.text(region.constData(), region.size()).constData(), first.constData());
    }

    void formatThousands_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << "1234567" << 0 << "1,234,567";
        // Zero decimals leaves the fraction as given; it does not round to a whole number.
        QTest::newRow("keeps given decimals") << "1234567.891" << 0 << "1,234,567.891";
        QTest::newRow("pads decimals") << "0.5" << 2 << "0.50";
        QTest::newRow("rounds to decimals") << "1234.567" << 2 << "1,234.57";
        QTest::newRow("no number") << "abc" << 0 << "0";
        // Text that is no number counts as 0 and still gets the decimals asked for.
        QTest::newRow("empty") << "" << 2 << "0.00";
        QTest::newRow("negative") << "-1234.5" << 0 << "-1,234.5";
        QTest::newRow("small") << "999" << 0 << "999";
        // The value exceeds the 32-bit range, so parsing it as an int would fail.
        QTest::newRow("share count of a large company") << "21239998772" << 0 << "21,239,998,772";
    }
    void formatThousands()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(::formatThousands(value, decimals), expected);
    }

    void formatFileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bytes") << qint64(512) << "512.00 B";
        // The unit changes only above 1024, so 1024 itself stays in B, while 1536 becomes 1536 /
        // 1024 = 1.50 KB.
        QTest::newRow("exactly 1024 keeps B") << qint64(1024) << "1,024.00 B";
        QTest::newRow("kilobytes") << qint64(1536) << "1.50 KB";
        QTest::newRow("gigabytes") << qint64(3) * 1024 * 1024 * 1024 << "3.00 GB";
        // GB is the largest unit, so bigger sizes grow in digits. Starting the product with a
        // qint64 keeps it from overflowing int.
        QTest::newRow("stays in GB") << qint64(5000) * 1024 * 1024 * 1024 << "5,000.00 GB";
        QTest::newRow("zero") << qint64(0) << "0.00 B";
    }
    void formatFileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(::formatFileSize(bytes), expected);
    }

    void smallTextHelpers()
    {
        QCOMPARE(zeroPadNumber("7", 2), QString("07"));
        QCOMPARE(zeroPadNumber("123", 2), QString("123"));
        QCOMPARE(zeroPadNumber("x", 3), QString("000"));
        // The wide space becomes a plain one too, although in Unicode it lies outside the block
        // that holds the other full-width forms.
        QCOMPARE(toHalfWidth(QStringLiteral("ＡＢ１２　（中）")), QStringLiteral("AB12 (中)"));
        QVERIFY(containsChinese(QStringLiteral("abc中")));
        QVERIFY(!containsChinese(QStringLiteral("ABC Ltd.")));
        QVERIFY(!containsChinese(QString()));
        QCOMPARE(getHashHex("abc", QCryptographicHash::Md5), QString("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(getHashHex("ABC").size(), 32);
        QCOMPARE(getIndustryStandardName("1"), QStringLiteral("申万一级"));
        QCOMPARE(getIndustryStandardName("4"), QStringLiteral("证监会二级"));
        // An unknown key gives an empty name. QCOMPARE treats null and empty strings as equal, so
        // this does not tell which of the two is returned.
        QCOMPARE(getIndustryStandardName("5"), QString());
    }

    void linkTextRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // Many of these already look like encoded text. The percent sign itself must be encoded,
        // or "%2B" would come back as "+".
        for (const char *t : {"%2B", "25%", "a;b", "%", "+", "20%", "a b%", "%3A%2F", "23%", "x&y=z?#/.:",
                              "2025%", "%%25", "name;with;semicolons", "", "%zz", "quote\"'<>"})
            QTest::newRow(t[0] ? t : "empty") << QString::fromUtf8(t);
        QTest::newRow("chinese") << QStringLiteral("中国平安；证券%投资基金 A类");
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\\d");
    }
    void linkTextRoundTrip()
    {
        QFETCH(QString, text);
        const QString encoded = encodeLinkText(text);
        QCOMPARE(decodeLinkText(encoded), text);
        // The encoded text can travel in a ";"-joined link parameter and an href.
        for (const char c : {';', '&', '#', '+', '/', '=', '?', ' ', '.', ':', '"', '\'', '<', '>'})
            QVERIFY2(!encoded.contains(QLatin1Char(c)), qPrintable(encoded));
    }
    void linkTextKeepsReadableNames()
    {
        QCOMPARE(encodeLinkText(QStringLiteral("张三")), QStringLiteral("张三"));
        QCOMPARE(encodeLinkText("a b%"), QString("a%20b%25"));
        // Texts not made by the encoder are left as they are where they hold no token.
        QCOMPARE(decodeLinkText("100%"), QString("100%"));
    }

    void escapeJsString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Escaping has to happen in one pass: replacing quotes first and backslashes afterwards
        // would double the backslash just added before the quote.
        QTest::newRow("quote and backslash once each") << "a\"b\\c" << "a\\\"b\\\\c";
        QTest::newRow("single quote") << "O'Neil" << "O\\'Neil";
        QTest::newRow("controls") << "a\nb\tc\rd\be\ff" << "a\\nb\\tc\\rd\\be\\ff";
        QTest::newRow("ampersand") << "a&b" << "a\\&b";
        QTest::newRow("other control") << QString(QChar(0x01)) << "\\u0001";
        // Older JavaScript engines treat U+2028 as a line end, which would break off a string
        // literal.
        QTest::newRow("line separator") << QString(QChar(0x2028)) << "\\u2028";
        QTest::newRow("chinese kept") << QStringLiteral("股东") << QStringLiteral("股东");
    }
    void escapeJsString()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::escapeJsString(text), expected);
    }

    void compareVersion_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("newer minor") << "2.10.0" << "2.9.9" << 1;
        QTest::newRow("trailing zero equal") << "2.10" << "2.10.0" << 0;
        QTest::newRow("longer newer") << "2.10.0.1" << "2.10" << 1;
        QTest::newRow("shorter older") << "2.10" << "2.10.1" << -1;
        // A part that is no number counts as 0, so "V2.1" compares as 0.1 against 2.1 and is
        // older.
        QTest::newRow("prefix counts as 0") << "V2.1" << "2.1" << -1;
        QTest::newRow("equal texts") << "abc" << "abc" << 0;
        QTest::newRow("empty parts") << "2..1" << "2.0.1" << 0;
    }
    void compareVersion()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(::compareVersion(a, b), expected);
    }

    void marketLabel_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A of A+B") << "2" << "000002" << QStringLiteral("【A股】");
        QTest::newRow("B of A+B") << "2" << "200002" << QStringLiteral("【B股】");
        QTest::newRow("union") << "2" << "" << QStringLiteral("【AB股合并】");
        QTest::newRow("one class") << "0" << "000002" << QString();
        QTest::newRow("B only") << "1" << "200002" << QString();
    }
    void marketLabel()
    {
        QFETCH(QString, structure);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        AppConfig config;
        config.shareStructure = structure;
        config.aShareCode = "000002";
        config.bShareCode = "200002";
        config.currentStockCode = current;
        AppConfig *saved = g_appConfig;
        // getMarketLabel() takes no arguments and reads the global. The old pointer goes back
        // before QCOMPARE, which returns on failure and would otherwise leave the global pointing
        // at a dead local.
        g_appConfig = &config;
        const QString label = getMarketLabel();
        g_appConfig = saved;
        QCOMPARE(label, expected);
    }

    void regionName_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("province") << QStringLiteral("广东省深圳市福田区") << QStringLiteral("广东");
        QTest::newRow("city row") << QStringLiteral("深圳市南山区") << QStringLiteral("广东");
        QTest::newRow("first match wins") << QStringLiteral("北京市朝阳区") << QStringLiteral("北京");
        QTest::newRow("one character") << QStringLiteral("京") << REGION_NAME_OTHER;
        QTest::newRow("empty") << QString() << REGION_NAME_OTHER;
        QTest::newRow("latin letters") << QStringLiteral("Hong Kong Central") << REGION_NAME_OVERSEAS;
        QTest::newRow("no prefix matches") << QStringLiteral("火星基地") << REGION_NAME_OTHER;
    }
    void regionName()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOM_RegionItem gd(QStringLiteral("广东"), QStringLiteral("广东"));
        QCOM_RegionItem bj(QStringLiteral("北京"), QStringLiteral("北京"));
        QCOM_RegionItem bj2(QStringLiteral("北京市"), QStringLiteral("北京"));
        // The second text is matched against the start of the address and the first is returned,
        // so 深圳市南山区 gives 广东. For 北京市朝阳区 both Beijing items match, and list order makes the answer
        // 北京 instead of 北京市.
        QCOM_RegionItem sz(QStringLiteral("广东"), QStringLiteral("深圳"));
        QCOMPARE(getRegionName({&gd, &bj, &bj2, &sz}, address), expected);
    }

    void holdingCost_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first date") << "d1" << "10.00";
        QTest::newRow("bought more") << "d2" << "10.67";
        QTest::newRow("sold some") << "d3" << "10.00";
        QTest::newRow("sold out") << "d4" << "0.00";
        QTest::newRow("not a cost row") << "d9" << "0.00";
        QTest::newRow("holding not a number") << "d5" << "0.00";
    }
    void holdingCost()
    {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        // Each row is date, holding and price, and changes in the holding are valued at that day's
        // price. d2: (1000 × 10 + 500 × 12) / 1500 = 10.67. d3: (16000 − 1000 × 11) / 500 = 10.00.
        // Carrying on from the rounded 10.67 would give 10.01, so rounding belongs at the end.
        const QList<QStringList> rows{{"d1", "1000", "10.00"}, {"d2", "1500", "12.00"}, {"d3", "500", "11.00"},
                                      {"d4", "0", "9.00"}, {"d5", "x", "9.00"}};
        QCOMPARE(calcHoldingCost(rows, date), expected);
        // Here 200 shares are added at 12: (1000 + 2400) / 300 = 11.33.
        QCOMPARE(calcHoldingCost({{"d1", "100", "10.0"}, {"d2", "300", "12.0"}}, "d2"), QString("11.33"));
    }

    void sharedConstants()
    {
        // Style sheets are composed from the font constants, never from empty ones.
        QVERIFY(QSS_DIALOG.startsWith("QDialog{font-size:14px;font-Family:'微软雅黑';}QPushButton{"));
        QCOMPARE(QSS_DIALOG.count(QStringLiteral("font-Family:'微软雅黑'")), 2);
        QVERIFY(QSS_LABEL_PLAIN.contains(QStringLiteral(";font-Family:微软雅黑;")));
        QVERIFY(NOTE_BASE_CHANGED_INDENTED.startsWith("   因"));
        // Dates written year first with padded fields sort as text in date order, so plain string
        // comparison works. These two checks hold the change date strictly between the 1st and the
        // 3rd.
        QVERIFY(QStringLiteral("2018-07-01") < REGISTER_LAYOUT_CHANGE_DATE);
        QVERIFY(QStringLiteral("2018-07-03") > REGISTER_LAYOUT_CHANGE_DATE);
        // With the slash at the end, a file name can be appended directly.
        QVERIFY(TEMP_FOLDER.endsWith('/'));
        QVERIFY(QDir(TEMP_FOLDER).exists());
        QCOMPARE(TEMP_FOLDER, getTempFolderPath());
    }
};

LUMO_TEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
