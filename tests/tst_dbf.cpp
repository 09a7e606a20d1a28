// The dBASE register reader: header and descriptors, field decoding, deleted records and
// the refusal of damaged files.
#include "fixtures/dbfwriter.h"
#include "fixtures/registerfixtures.h"
#include "import/dbfreader.h"
#include "testutil/testutil.h"

#include <QDir>
#include <QTextCodec>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace fixtures;

// Builds small dBASE tables in memory, damages some of them byte by byte, and compares what
// DbfReader makes of them with known values. Whole tables go in through openData or, once written
// to a temporary folder, through open; the decoding tests skip the table and hand a hand-made
// field descriptor and a single record to the static decoders. Tests share helper functions but no
// reader or file, so they can run alone or in any order.
Q_DECLARE_METATYPE(DbfReader::Result)

namespace {

// One record is a live row, one is flagged as deleted, and one has a blank date and amount. A
// record takes 1 + 10 + 8 + 12 = 31 bytes and the header 32 + 3 * 32 + 1 = 129; badFiles_data
// relies on these sizes when it damages copies, so a change of fields here must be carried over
// there.
QByteArray threeFieldTable()
{
    DbfWriter w({{"NAME", 'C', 10, 0}, {"DAY", 'D', 8, 0}, {"AMOUNT", 'N', 12, 2}});
    w.addRecord({QStringLiteral("张三"), "20170630", "1234.5"});
    w.addRecord({QStringLiteral("已删除"), "20170701", "1"}, true);
    w.addRecord({QStringLiteral("李四"), "", ""});
    return w.toBytes();
}

// Low byte first, as the dBASE header stores its numbers: 60000 is 0xEA60 and becomes 0x60, 0xEA.
// The position must lie inside the array.
void putLe16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

// Takes an unsigned value so that 0xFFFFFFFF passes through unchanged; 1000000 (0x000F4240) is
// written as 40 42 0F 00.
void putLe32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data and runs it once per row added
// there, so both names must change together.
class TestDbf : public QObject
{
    Q_OBJECT
private slots:
    void headerAndOffsets()
    {
        DbfReader r;
        QCOMPARE(r.openData(threeFieldTable()), DbfReader::Ok);
        QCOMPARE(r.recordCount(), 3u);
        QCOMPARE(r.recordLength(), quint16(31));
        QCOMPARE(r.fieldNames(), QStringList({"NAME", "DAY", "AMOUNT"}));
        // Offsets count from the start of the record, whose byte 0 is the deletion flag. The first
        // field is therefore at 1, the next at 1 + 10 = 11 and the last at 11 + 8 = 19.
        QCOMPARE(r.fields()[0].offset, 1);
        QCOMPARE(r.fields()[1].offset, 11);
        QCOMPARE(r.fields()[2].offset, 19);
        QCOMPARE(r.fields()[2].type, QStringLiteral("N"));
        QCOMPARE(int(r.fields()[2].decimals), 2);
        QCOMPARE(r.fieldIndex(QStringLiteral("DAY")), 1);
        // Names are matched by exact case, and -1 stands for a field that is not there.
        QCOMPARE(r.fieldIndex(QStringLiteral("day")), -1);
    }

    void recordsAndDeletion()
    {
        DbfReader r;
        QCOMPARE(r.openData(threeFieldTable()), DbfReader::Ok);
        QVERIFY(!r.isDeleted(0));
        QVERIFY(r.isDeleted(1)); // the header count still includes it
        QCOMPARE(r.fieldValue(0, 0), QStringLiteral("张三"));
        QCOMPARE(r.fieldValue(0, 1), QStringLiteral("2017-06-30"));
        QCOMPARE(r.fieldValue(0, 2), QStringLiteral("1234.50"));
        QCOMPARE(r.fieldValue(2, 1), QString());
        // A blank number reads as zero with the decimals of its field, unlike a blank date, which
        // stays empty.
        QCOMPARE(r.fieldValue(2, 2), QStringLiteral("0.00"));
        // Out of range: nothing, never a read past the records.
        QVERIFY(r.isDeleted(3));
        QCOMPARE(r.fieldValue(3, 0), QString());
        QCOMPARE(r.fieldValue(0, 7), QString());
    }

    // The size of the raw bytes becomes the length of the field, so padding is part of a case.
    // decodingWithoutQStringAgrees runs on these rows too: a new row also tests the two decoders
    // that avoid QString.
    void fieldDecoding_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << 'D' << 0 << QByteArray("20170630") << QStringLiteral("2017-06-30");
        QTest::newRow("blank date") << 'D' << 0 << QByteArray("        ") << QString();
        QTest::newRow("date of NULs") << 'D' << 0 << QByteArray(8, '\0') << QString();
        QTest::newRow("number with decimals") << 'N' << 2 << QByteArray("   1234.5") << QStringLiteral("1234.50");
        QTest::newRow("blank number, 2 decimals") << 'N' << 2 << QByteArray("         ") << QStringLiteral("0.00");
        QTest::newRow("blank number, no decimals") << 'N' << 0 << QByteArray("         ") << QStringLiteral("0");
        QTest::newRow("negative whole") << 'N' << 0 << QByteArray("       -1") << QStringLiteral("-1");
        // This is 2^53 + 1, which a double would round to 9007199254740992; a whole number must
        // keep its last digit.
        QTest::newRow("whole beyond a double") << 'N' << 0 << QByteArray("9007199254740993") << QStringLiteral("9007199254740993");
        QTest::newRow("not a number") << 'N' << 0 << QByteArray("    abc  ") << QStringLiteral("0");
        QTest::newRow("float type") << 'F' << 3 << QByteArray("  2.5") << QStringLiteral("2.500");
        QTest::newRow("gbk text") << 'C' << 0 << (gbk(QStringLiteral("深圳市前海投资")) + "   ") << QStringLiteral("深圳市前海投资");
        // The size is given because the constructor without one stops at the first NUL and would
        // drop the padding under test.
        QTest::newRow("text padded with NULs") << 'C' << 0 << QByteArray("ABC\0\0\0", 6) << QStringLiteral("ABC");
        // The type of the field decides, not the look of its content: the same eight digits become
        // a dated string only in a D field.
        QTest::newRow("eight digits in text") << 'C' << 0 << QByteArray("20170630") << QStringLiteral("20170630");
        QTest::newRow("logical") << 'L' << 0 << QByteArray("T") << QStringLiteral("T");
        QTest::newRow("memo of 10") << 'M' << 0 << QByteArray("        12") << QStringLiteral("12");
        // The length decides how a memo field is read: ten bytes hold a number as text, four hold
        // raw bytes that are shown as hex.
        QTest::newRow("memo of 4 as hex") << 'M' << 0 << QByteArray("\x01\x02\xab\xff", 4) << QStringLiteral("0102ABFF");
        QTest::newRow("binary type as hex") << 'B' << 0 << QByteArray("\x00\x10", 2) << QStringLiteral("0010");
        QTest::newRow("gbk text mixed with ascii") << 'C' << 0 << (gbk(QStringLiteral("ABC投资01号 基金")) + "  ") << QStringLiteral("ABC投资01号 基金");
        // 0xA1 0xA1 is the ideographic space U+3000, which is stripped at both ends like an ASCII
        // space.
        QTest::newRow("ideographic spaces around text") << 'C' << 0 << QByteArray("\xA1\xA1") + gbk(QStringLiteral("张三")) + "\xA1\xA1" << QStringLiteral("张三");
        // U+20000 lies outside the two-byte range: it takes four bytes in GB18030 and a surrogate
        // pair in UTF-16, so a decoder that steps two bytes at a time would lose its place here.
        QTest::newRow("four-byte sequence among two-byte ones") << 'C' << 0 << gbk(QStringLiteral("张\U00020000三")) << QStringLiteral("张\U00020000三");
        QTest::newRow("whole number, sign and spaces") << 'N' << 0 << QByteArray("   +42  ") << QStringLiteral("42");
        // An inner space makes the whole field no number, so it gives 0 and not 1 or 1234.
        QTest::newRow("whole number with an inner space") << 'N' << 0 << QByteArray(" 1 234") << QStringLiteral("0");
        QTest::newRow("negative decimals") << 'N' << 2 << QByteArray("  -12.5") << QStringLiteral("-12.50");
        QTest::newRow("leading zeros") << 'N' << 2 << QByteArray("0012.5") << QStringLiteral("12.50");
        QTest::newRow("ratio with all its decimals") << 'N' << 4 << QByteArray("  0.0123") << QStringLiteral("0.0123");
        QTest::newRow("more decimals than the field keeps") << 'N' << 2 << QByteArray("3.14159") << QStringLiteral("3.14");
        QTest::newRow("point without leading digit") << 'N' << 2 << QByteArray("  .5") << QStringLiteral("0.50");
        QTest::newRow("fifteen digits") << 'N' << 2 << QByteArray("1234567890123.45") << QStringLiteral("1234567890123.45");
        QTest::newRow("decimals that are not a number") << 'N' << 2 << QByteArray(" 1.2.3") << QStringLiteral("0.00");
        QTest::newRow("date in a longer field") << 'D' << 0 << QByteArray("20170630  ") << QStringLiteral("2017-06-30");
    }
    void fieldDecoding()
    {
        QFETCH(char, type);
        QFETCH(int, decimals);
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        QCOM_DbfFieldInfo f;
        f.typeCode = type;
        f.length = quint8(raw.size());
        f.decimals = quint8(decimals);
        f.offset = 1;
        // Byte 0 is the deletion flag, a space for a live record, which is why the descriptor
        // starts the field at offset 1.
        const QByteArray record = ' ' + raw;
        QCOMPARE(DbfReader::decodeField(f, record.constData(), record.size()), expected);
    }

    // The converters of the largest registers decode without building a QString where they
    // can: that gives what decodeField gives, or declines.
    void decodingWithoutQStringAgrees_data() { fieldDecoding_data(); }
    void decodingWithoutQStringAgrees()
    {
        QFETCH(char, type);
        QFETCH(int, decimals);
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        QCOM_DbfFieldInfo f;
        f.typeCode = type;
        f.length = quint8(raw.size());
        f.decimals = quint8(decimals);
        f.offset = 1;
        const QByteArray record = ' ' + raw;
        char latin1[64];
        const char *text = nullptr;
        int size = -1;
        // A false return means that this decoder declines the field and leaves it to decodeField,
        // so there is nothing to compare. The result comes as a pointer and a size, and the string
        // is built from both without counting on a terminating NUL.
        if (DbfReader::decodeFieldLatin1(f, record.constData(), record.size(), latin1, &text, &size))
            QCOMPARE(QString::fromLatin1(text, size), expected);
        // GB18030 text gives at most one UTF-16 unit per byte, and a field length fits in one
        // byte, so 256 units hold the text of any field.
        char16_t units[256];
        const char16_t *unitText = nullptr;
        if (DbfReader::decodeFieldUtf16(f, record.constData(), record.size(), units, &unitText, &size))
            QCOMPARE(QString(reinterpret_cast<const QChar *>(unitText), size), expected);
    }

    // Text fields read one after another decode each on its own, whatever the bytes of the
    // field before: a sequence cut off at the end of a field (or a byte that starts none) never
    // reaches into the next field's text.
    void textFieldsDecodeOnTheirOwn_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole two-byte text") << gbk(QStringLiteral("张")) << gbk(QStringLiteral("三")) << QStringLiteral("三");
        // The field ends in a lead byte without its trail byte. A decoder that kept state would
        // pair 0xD5 with the first byte of the next field and garble it.
        QTest::newRow("lead byte cut off") << (gbk(QStringLiteral("张")) + "\xD5") << gbk(QStringLiteral("三")) << QStringLiteral("三");
        // Three of four bytes are there, so a decoder that kept state would still be waiting for
        // the last one when the next field begins.
        QTest::newRow("four-byte sequence cut off") << QByteArray("\x81\x30\x81", 3) << gbk(QStringLiteral("李四")) << QStringLiteral("李四");
        QTest::newRow("four-byte sequence whole") << QByteArray("\x81\x30\x81\x30", 4) << QByteArray("AB") << QStringLiteral("AB");
        QTest::newRow("byte that starts nothing") << QByteArray("\x80", 1) << gbk(QStringLiteral("王五")) << QStringLiteral("王五");
    }
    void textFieldsDecodeOnTheirOwn()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, expected);
        auto field = [](const QByteArray &raw) {
            QCOM_DbfFieldInfo f;
            f.typeCode = 'C';
            f.length = quint8(raw.size());
            f.offset = 1;
            return f;
        };
        const QByteArray first = ' ' + before;
        const QByteArray second = ' ' + after;
        // The second round decodes the earlier field after the later one has been read, so state
        // left behind by either of them would show.
        for (int round = 0; round < 2; ++round) {
            // The value is dropped on purpose: this call only puts the decoder through the earlier
            // bytes before the field that is checked.
            DbfReader::decodeField(field(before), first.constData(), first.size());
            QCOMPARE(DbfReader::decodeField(field(after), second.constData(), second.size()), expected);
        }
    }

    // Every two-byte GB18030 sequence, between ASCII characters, decodes as the codec decodes
    // it on its own.
    void everyTwoByteSequence()
    {
        QTextCodec *codec = QTextCodec::codecForName("GB18030");
        QVERIFY(codec);
        QCOM_DbfFieldInfo f;
        f.typeCode = 'C';
        // Six bytes: A, the two bytes under test, 1 and two spaces of padding. The ASCII
        // neighbours show whether a sequence swallows a byte too many or too few.
        f.length = 6;
        f.offset = 1;
        int checked = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                // 0x7F is not a trail byte in GB18030, so it starts no valid pair.
                if (trail == 0x7F)
                    continue;
                const QByteArray field = QByteArray("A") + char(lead) + char(trail) + QByteArray("1  ");
                const QByteArray record = ' ' + field;
                // The codec keeps the padding that decodeField strips, hence the trim before
                // comparing.
                const QString expected = codec->toUnicode(field).trimmed();
                const QString got = DbfReader::decodeField(f, record.constData(), record.size());
                if (got != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 %2: %3 instead of %4")
                                         .arg(lead, 2, 16).arg(trail, 2, 16).arg(got, expected)));
                ++checked;
            }
        }
        // Leads 0x81 to 0xFE are 126 values; trails 0x40 to 0xFE are 191, less 0x7F gives 190. The
        // count of 23940 guards against a loop that quietly skips pairs.
        QCOMPARE(checked, 126 * 190);
    }

    // A file is read block by block: every record reads as in a table held in memory, front
    // to back across the block boundaries, backwards, and with deleted records among them.
    void blocksReadAsTheWholeTable()
    {
        // A record takes 1 + 40 + 14 + 8 = 63 bytes, so 40000 of them make 2520000 bytes.
        // Shrinking the fields or the count could leave a single block and no boundary to cross.
        DbfWriter w({{"NAME", 'C', 40, 0}, {"AMOUNT", 'N', 14, 2}, {"DAY", 'D', 8, 0}});
        const int count = 40000; // about 2.5 MB: three blocks
        for (int i = 0; i < count; ++i)
            w.addRecord({fixtureHolderName(i) + QString::number(i), QString::number(i * 7) + ".5", "20170630"},
                        i % 997 == 996);
        const QByteArray bytes = w.toBytes();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("blocks.dbf"));
        QVERIFY(w.save(path));
        DbfReader file, memory;
        QCOMPARE(file.open(path), DbfReader::Ok);
        QCOMPARE(memory.openData(bytes), DbfReader::Ok);
        QCOMPARE(file.recordCount(), quint32(count));
        // Compares the deletion flag first and then the three fields, deleted records included,
        // since their values must survive the block reading as well.
        auto same = [&](quint32 i) {
            if (file.isDeleted(i) != memory.isDeleted(i))
                return false;
            for (int f = 0; f < 3; ++f)
                if (file.fieldValue(i, f) != memory.fieldValue(i, f))
                    return false;
            return true;
        };
        for (quint32 i = 0; i < quint32(count); ++i)
            QVERIFY2(same(i), qPrintable(QString::number(i)));
        // Steps back from record 39999 to 279, which forces earlier blocks to be read again. The
        // counter is signed because an unsigned one would wrap below zero and never end the loop.
        for (qint64 i = count - 1; i >= 0; i -= 331)
            QVERIFY2(same(quint32(i)), qPrintable(QString::number(i)));
        QVERIFY(file.isDeleted(996));
        QCOMPARE(file.fieldValue(count - 1, 0), fixtureHolderName(count - 1) + QString::number(count - 1));
        QCOMPARE(file.fieldValue(count - 1, 1), QString::number((count - 1) * 7) + ".50");
    }

    // A file that shrinks while it is open (a share synchronised under the reader) gives the
    // records it still holds; the rest read as deleted and empty, never as a crash.
    void fileShrinkingWhileOpen()
    {
        DbfWriter w({{"NAME", 'C', 20, 0}});
        const int count = 120000; // about 2.5 MB: three blocks
        for (int i = 0; i < count; ++i)
            w.addRecord({QStringLiteral("holder %1").arg(i)});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shrinking.dbf"));
        QVERIFY(w.save(path));
        DbfReader r;
        QCOMPARE(r.open(path), DbfReader::Ok);
        QCOMPARE(r.fieldValue(0, 0), QStringLiteral("holder 0"));
        QFile f(path);
        // Keeps the header and exactly 100 records of 21 bytes, so record 99 is the last one still
        // whole. The reader stays open and took its record count from the header before the cut.
        QVERIFY(f.resize(r.headerLength() + qint64(r.recordLength()) * 100));
        QCOMPARE(r.fieldValue(99, 0), QStringLiteral("holder 99"));
        QVERIFY(r.isDeleted(count - 1));
        QCOMPARE(r.fieldValue(count - 1, 0), QString());
    }

    void backLinkAfterTerminator()
    {
        // A header with a zero-filled area after the 0x0D reads the same descriptors.
        DbfWriter w({{"XH", 'N', 5, 0}});
        w.addRecord({"7"});
        QByteArray b = w.toBytes();
        // The fixed part of 32 bytes, one descriptor of 32 and the 0x0D terminator make 65, which
        // is where the first record started.
        const int oldHeader = 32 + 32 + 1;
        b.insert(oldHeader, QByteArray(263, '\0'));
        // The header length at offset 8 is what locates the records. It must grow to 328 with the
        // inserted bytes, or the zeros would be taken for record data.
        putLe16(b, 8, oldHeader + 263);
        DbfReader r;
        QCOMPARE(r.openData(b), DbfReader::Ok);
        QCOMPARE(r.fieldNames(), QStringList({"XH"}));
        QCOMPARE(r.fieldValue(0, 0), QStringLiteral("7"));
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A test column needs a type known to the Qt meta-type system, which is why the enum is
        // declared to it at the top.
        QTest::addColumn<DbfReader::Result>("expected");
        const QByteArray good = threeFieldTable();
        QTest::newRow("empty file") << QByteArray() << DbfReader::HeaderTruncated;
        QTest::newRow("shorter than a header") << good.left(20) << DbfReader::HeaderTruncated;
        // Even with a trailing byte after the records, a cut of 40 bytes removes more than one
        // record of 31, while the header still announces three.
        QTest::newRow("truncated in the records") << good.left(good.size() - 40) << DbfReader::RecordsBeyondFile;
        // QByteArray shares its data until one copy is written to, so patching this copy leaves
        // good intact for the rows below.
        QByteArray more = good;
        putLe32(more, 4, 1000000);
        QTest::newRow("record count larger than the file") << more << DbfReader::RecordsBeyondFile;
        QByteArray huge = good;
        // At 31 bytes a record this count asks for 133143986145 bytes, more than 32 bits can hold,
        // so the size has to be worked out in a wider type to be refused properly.
        putLe32(huge, 4, 0xFFFFFFFFu);
        QTest::newRow("record count 2^32-1") << huge << DbfReader::RecordsBeyondFile;
        // A table of one-byte records that holds all the records it announces: more than any
        // register has.
        DbfWriter blank({{"XH", 'N', 0, 0}});
        QByteArray tooMany = blank.header(3000001) + QByteArray(3000001, ' ');
        QTest::newRow("more records than any register") << tooMany << DbfReader::BeyondAnyRegister;
        QByteArray beyond = good;
        putLe16(beyond, 8, 60000);
        QTest::newRow("header length beyond the file") << beyond << DbfReader::HeaderBeyondFile;
        DbfWriter none(QList<DbfField>{});
        QTest::newRow("zero fields") << none.toBytes() << DbfReader::NoFields;
        QByteArray noTerm = good;
        // Byte 32 + 3 * 32 = 128 holds the 0x0D that ends the descriptors.
        noTerm[32 + 3 * 32] = 'X';
        QTest::newRow("no terminator") << noTerm << DbfReader::NoFieldTerminator;
        QByteArray shortHeader = good;
        // A header of 32 bytes ends where the first descriptor would begin, so there is room
        // neither for fields nor for a terminator.
        putLe16(shortHeader, 8, 32);
        QTest::newRow("header without descriptors") << shortHeader << DbfReader::NoFieldTerminator;
        QByteArray wrongLength = good;
        putLe16(wrongLength, 10, 30);
        QTest::newRow("record length shorter than the fields") << wrongLength << DbfReader::RecordLengthMismatch;
        // Three records of 4000 bytes would not fit in the file either. The expected result thus
        // also fixes the order of the checks: the record length is compared with the fields before
        // the records are measured against the file.
        putLe16(wrongLength, 10, 4000);
        QTest::newRow("record length longer than the fields") << wrongLength << DbfReader::RecordLengthMismatch;
        // Bytes 8 and 9 of this UTF-8 text are 0xA3 and 0xE7, read as a header length of 0xE7A3 =
        // 59299, far more than the text holds.
        QByteArray text = QStringLiteral("证券代码,证券简称,持有人名称,持有数量\n600000,示例股份,张三,100\n").toUtf8();
        QTest::newRow("text file renamed .dbf") << text << DbfReader::HeaderBeyondFile;
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(DbfReader::Result, expected);
        // Both ways in: from memory and from a file (the memory-mapped path).
        DbfReader r;
        QCOMPARE(r.openData(bytes), expected);
        // A refused table must leave the reader closed and without fields, so that a caller cannot
        // go on with half-read descriptors.
        QVERIFY(!r.isOpen());
        QCOMPARE(r.fields().size(), 0);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.dbf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The same reader is used again after its first refusal, so this also checks that a failed
        // openData does not affect a later open.
        QCOMPARE(r.open(path), expected);
        QVERIFY(!DbfReader::resultText(expected).isEmpty());
    }

    void missingFile()
    {
        DbfReader r;
        QCOMPARE(r.open(QStringLiteral("/nonexistent/register.dbf")), DbfReader::CannotOpen);
    }

    // What is no regular file is never opened (a FIFO would make the open wait for a writer
    // for ever), also behind a link.
    void notRegularFilesAreNeverOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<DbfReader::Result>("expected");
        QTest::newRow("a FIFO") << "fifo" << DbfReader::NotRegularFile;
        QTest::newRow("a link to a FIFO") << "link to fifo" << DbfReader::NotRegularFile;
        QTest::newRow("a link to a device") << "link to device" << DbfReader::NotRegularFile;
        // A folder is reported as CannotOpen, unlike the FIFO and the device, which have a result
        // of their own.
        QTest::newRow("a folder") << "folder" << DbfReader::CannotOpen;
    }
    void notRegularFilesAreNeverOpened()
    {
        QFETCH(QString, kind);
        QFETCH(DbfReader::Result, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("register.dbf"));
        // For the plain case the FIFO is the register path itself; for the link it lies beside it,
        // and the path points to it.
        const QString fifo = kind == "fifo" ? path : dir.filePath(QStringLiteral("pipe"));
        if (kind.endsWith("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        if (kind == "link to fifo")
            QVERIFY(QFile::link(fifo, path));
        if (kind == "link to device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        DbfReader r;
        // That the call returns at all is part of the check, since a blocking open on the FIFO
        // would hang here.
        QCOMPARE(r.open(path), expected);
        QVERIFY(!r.isOpen());
    }

    void registerFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DQMC.DBF"));
        RegisterOptions o;
        o.holders = 3;
        QVERIFY(writeDbfRegister(path, QStringLiteral("CACB2"), o));
        DbfReader r;
        QCOMPARE(r.open(path), DbfReader::Ok);
        QCOMPARE(r.recordCount(), 6u); // two summary rows, three holders, one deleted
        const int name = r.fieldIndex(QStringLiteral("ZQZHMC"));
        // Rows 0 and 1 are the summaries, so the first holder is record 2. The deleted record at 3
        // still takes up an index, which moves the second holder to record 4.
        QCOMPARE(r.fieldValue(2, name), fixtureHolderName(0));
        QVERIFY(r.isDeleted(3));
        QCOMPARE(r.fieldValue(1, r.fieldIndex(QStringLiteral("XH"))), QStringLiteral("0"));
        QCOMPARE(r.fieldValue(4, r.fieldIndex(QStringLiteral("CGSL"))), QString::number(fixtureHolding(1)));
        r.close();
        QVERIFY(QFile::remove(path)); // the map is released
    }

    // Inputs the fuzzer once found troublesome: each is refused cleanly or read safely.
    void crashReproducers_data()
    {
        // Picks up whatever lies in the folder, sorted by name, so a new reproducer needs no code.
        // Without files a placeholder row lets the test report itself as skipped.
        QTest::addColumn<QString>("path");
        const QDir dir(testutil::sourceDir() + QStringLiteral("/tests/fixtures/dbf-crashes"));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        if (files.isEmpty())
            QTest::newRow("none yet") << QString();
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void crashReproducers()
    {
        QFETCH(QString, path);
        if (path.isEmpty())
            QSKIP("no reproducers");
        DbfReader r;
        // Being refused is a good outcome here. Only a file that opens goes on to have its fields
        // read, and the values do not matter: the check is that reading them does not crash.
        if (r.open(path) != DbfReader::Ok)
            return;
        for (quint32 i = 0; i < r.recordCount(); ++i)
            for (int f = 0; f < r.fields().size(); ++f)
                r.fieldValue(i, f);
    }
};

LUMO_TEST_GUILESS_MAIN(TestDbf)
#include "tst_dbf.moc"
