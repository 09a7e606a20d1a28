// The Word template layer: templates made from a catalogue, filled and saved as .docx, and
// opened by LibreOffice's Writer.
#include "testutil/testutil.h"
#include "fixtures/pdftext.h"
#include "fixtures/reportdocs.h"
#include "fixtures/zipheaders.h"

#include "platform/docx/DocxPackage.h"
#include "platform/docx/DocxTemplateBuilder.h"
#include "platform/docx/DocxXml.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <functional>

using docx::XmlNode;

namespace {

// Reads the fixture from the source tree at run time. A file that cannot be opened gives a null
// string, which initTestCase() turns into a failure by checking for an empty catalogue.
QString sampleCatalogue()
{
    QFile f(testutil::sourceDir() + QStringLiteral("/tests/fixtures/docx/sample-report.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Builds the template in memory. A catalogue that does not parse ends the whole test program
// through qFatal, because QVERIFY returns from a void function and cannot be used in a helper that
// returns a value.
QByteArray buildTemplate(const QString &catalogue)
{
    docx::TemplateBuilder b;
    QString error;
    if (!b.parse(catalogue, &error))
        qFatal("catalogue: %s", qPrintable(error));
    return b.build(&error);
}

// Opening with WriteOnly empties an existing file, so rows of a data-driven test can reuse a name.
// The path comes back to let a call stand directly as the argument of load() or as an initialiser.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The file ending is the lower-cased format, so "JPG" gives chart.jpg and "PNG" gives chart.png. A
// second call with the same format overwrites the same file. The default size of 650 x 350 is
// repeated in the size and aspect ratio checks of pictureIsEmbedded(), so change them together.
QString samplePng(const QString &dir, const char *format = "PNG", int w = 650, int h = 350)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    const QString path = dir + QStringLiteral("/chart.") + QString::fromLatin1(format).toLower();
    if (!image.save(path, format))
        qFatal("cannot save %s", qPrintable(path));
    return path;
}

// Opens a saved document again as a package, so the tests look at what reached the disk and not at
// the writer's own state. An unreadable package ends the program, as a helper with a return value
// cannot use QVERIFY.
docx::Package readPackage(const QString &path)
{
    QFile f(path);
    docx::Package pkg;
    QString error;
    if (!f.open(QIODevice::ReadOnly) || !pkg.read(f.readAll(), &error))
        qFatal("cannot read package %s: %s", qPrintable(path), qPrintable(error));
    return pkg;
}

// Returns the root by value, detached from the package and the parsed document. Callers that go on
// to use elements() or child() keep it in a named variable, since the pointers those give lead
// into this tree.
XmlNode partRoot(const docx::Package &pkg, const QString &name)
{
    docx::XmlDocument doc;
    QString error;
    if (!docx::parseXml(pkg.part(name), doc, &error))
        qFatal("part %s: %s", qPrintable(name), qPrintable(error));
    return doc.root;
}

// The pointers lead into root and are valid only while root lives and its children are not
// changed. Tests index the result, such as tables[0] and tables[1], and so depend on elements
// being visited in document order.
std::vector<const XmlNode *> elements(const XmlNode &root, const QString &name)
{
    std::vector<const XmlNode *> out;
    forEachElement(root, [&](const XmlNode &n) {
        if (n.name == name)
            out.push_back(&n);
    });
    return out;
}

// The text of each table row, cells joined by "|".
QStringList rowTexts(const XmlNode &table)
{
    // Looks at direct children only: w:tr under the table and w:tc under the row. Properties such
    // as the table grid are skipped, and a table nested in a cell would add to that cell's text,
    // not make rows of its own. A row with the cells 行1, 100, 90 and 10 becomes "行1|100|90|10".
    QStringList rows;
    for (const auto &tr : table.children) {
        if (!tr.isElement(QStringLiteral("w:tr")))
            continue;
        QStringList cells;
        for (const auto &tc : tr.children)
            if (tc.isElement(QStringLiteral("w:tc")))
                cells << tc.allText();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The keys must match the field names in the row of item b51t in the sample catalogue, as the
// writer throws on a field it does not know. The map is sorted by key, so the order of the pairs
// here says nothing about the order of the cells.
QMap<QString, QString> avgRow(const QString &name, const QString &cur, const QString &cmp, const QString &diff)
{
    return {{QStringLiteral("holderTypeName"), name}, {QStringLiteral("currentData"), cur},
            {QStringLiteral("compareData"), cmp}, {QStringLiteral("different"), diff}};
}


} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. The tests share one temporary folder and one template file, while each
// makes its own writer, except reportOpensInWriter(), which uses the shared instance.
class TestDocx : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the template made once in initTestCase(). Tests treat the file as read-only; one
    // that needs a changed template writes its own copy under another name.
    QString m_template;

    // Only composes a path inside the temporary folder; nothing is created. This lets tests name
    // files and folders that are meant to be missing.
    QString out(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Runs once before the other tests. If a check fails here, Qt Test does not run them, so they
    // can rely on m_template without testing it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString catalogue = sampleCatalogue();
        // Catches an unreadable fixture here, before buildTemplate() is handed an empty catalogue.
        QVERIFY(!catalogue.isEmpty());
        m_template = writeFile(out(QStringLiteral("template.docx")), buildTemplate(catalogue));
    }

    // "action" is the case number in the switch of failuresThrow(), so a new row needs a new case
    // with the same number. "message" is a part of the exception text, not the whole of it.
    void failuresThrow_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("paste of an unknown item") << 0 << "no item \"zz\"";
        QTest::newRow("value of an unknown item") << 1 << "no item \"zz\"";
        QTest::newRow("unknown field") << 2 << "no field \"nope\"";
        QTest::newRow("unknown page header field") << 3 << "no field \"nope\"";
        QTest::newRow("missing picture") << 4 << "does not exist";
        QTest::newRow("picture that is no image") << 5 << "not a readable image";
        QTest::newRow("missing template") << 6 << "cannot read Word template";
        QTest::newRow("template that is no package") << 7 << "not a .docx package";
        QTest::newRow("save into a missing folder") << 8 << "cannot save";
        QTest::newRow("paste before load") << 9 << "no Word template loaded";
        QTest::newRow("unknown update method") << 10 << "update method 7";
        QTest::newRow("unclosed item") << 11 << "not closed";
    }
    // Each row does one thing that has to throw. A case that returns normally leaves the switch by
    // its break and ends at the QFAIL below; the return in the catch block is the passing way out.
    void failuresThrow()
    {
        QFETCH(int, action);
        QFETCH(QString, message);
        WordTemplateWriter w;
        // Action 9 needs a writer without a template. All other actions start from a loaded one,
        // so that their own error is the first that can occur.
        if (action != 9)
            w.load(m_template);
        // One file serves two cases: as a picture that cannot be decoded in case 5 and as a
        // template that is no package in case 7.
        const QString junk = writeFile(out(QStringLiteral("junk.png")), "not an image");
        try {
            switch (action) {
            case 0: w.paste(QStringLiteral("zz")); break;
            // Cases 1 to 5 call setClipboardValue() without a paste, so a wrong item, field or
            // picture must be reported when the value is set, not later when the item is pasted.
            case 1: w.setClipboardValue(QStringLiteral("zz"), QStringLiteral("reset"), QStringLiteral("x")); break;
            case 2: w.setClipboardValue(QStringLiteral("b35"), QStringLiteral("nope"), QStringLiteral("x")); break;
            case 3: w.setClipboardValue(QStringLiteral("_header"), QStringLiteral("nope"), QStringLiteral("x")); break;
            case 4: w.setClipboardValue(QStringLiteral("b12"), QStringLiteral("CustomerPic"), out(QStringLiteral("none.png"))); break;
            case 5: w.setClipboardValue(QStringLiteral("b12"), QStringLiteral("CustomerPic"), junk); break;
            case 6: w.load(out(QStringLiteral("missing.docx"))); break;
            case 7: w.load(junk); break;
            case 8: w.save(out(QStringLiteral("no/such/folder/report.docx"))); break;
            case 9: w.paste(QStringLiteral("b")); break;
            // The other tests use the methods 0, 1 and 2; 7 lies outside that range and must be
            // refused at once, before any save.
            case 10: w.setUpdateTocMethod(7); break;
            // Builds a valid one-item template and cuts the closing marker out of its document
            // part. Package and XML stay well formed, so the error can come only from the search
            // for item markers during load(). Had the replacement matched nothing, the load would
            // succeed and the test would fail.
            case 11: {
                QByteArray bytes = buildTemplate(QStringLiteral("item a\n  para x\n"));
                docx::Package pkg;
                QVERIFY(pkg.read(bytes, nullptr));
                QByteArray doc = pkg.part(QStringLiteral("word/document.xml"));
                doc.replace("[[/item]]", "");
                pkg.setPart(QStringLiteral("word/document.xml"), doc);
                w.load(writeFile(out(QStringLiteral("unclosed.docx")), pkg.write(nullptr)));
                break;
            }
            }
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
            return;
        }
        // Reached when the action threw nothing.
        QFAIL("no exception");
    }

    // A save that cannot write its file says why by its error number (the report names the
    // cause from it) and leaves no part of the document.
    void saveFailuresCarryTheirErrno_data()
    {
        // "place" chooses how the target is prepared and "error" is the errno that the exception
        // has to carry.
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("error");
        QTest::newRow("missing folder") << "missing folder" << int(ENOENT);
        QTest::newRow("full disk") << "full disk" << int(ENOSPC);
        QTest::newRow("read-only disk") << "read-only" << int(EROFS);
    }
    void saveFailuresCarryTheirErrno()
    {
        QFETCH(QString, place);
        QFETCH(int, error);
        testutil::SmallFileSystem disk(1 << 20);
        // The row for the missing folder works inside the ordinary temporary folder and needs no
        // mounted file system, so it still runs where the other two are skipped.
        if (place != QLatin1String("missing folder") && !disk.ready())
            QSKIP("no file system can be mounted here");
        const QString folder = place == QLatin1String("missing folder") ? out(QStringLiteral("no/such")) : disk.path();
        // The disk is brought into its failing state before the save. The template lies in the
        // test's own folder, so load() is not touched by it and the save is the step that fails.
        if (place == QLatin1String("full disk"))
            QVERIFY(disk.fill());
        if (place == QLatin1String("read-only"))
            QVERIFY(disk.setReadOnly(true));
        WordTemplateWriter w;
        w.load(m_template);
        try {
            w.save(folder + QStringLiteral("/report.docx"));
            QFAIL("no exception");
        } catch (const WordTemplateError &e) {
            // The number must survive from the failing call to the exception. Clean-up in between,
            // such as closing or removing a file, can change the global errno, so it has to be
            // kept before that.
            QCOMPARE(e.saveErrno(), error);
        }
        // Hidden files are listed too, so a temporary file with a leading dot would be found. A
        // folder that does not exist gives an empty list, which makes the missing-folder row pass
        // here. The .filler file is no part of the document and is taken out of the list.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral(".filler"));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

    // A failing field of a map sets nothing and pastes nothing.
    void failedMapLeavesItemUnchanged()
    {
        // The map holds four valid fields and one unknown. Sorted by key, "nope" comes after
        // compareData, currentData, different and holderTypeName, so code that set fields one by
        // one in map order would already have stored all four when it threw.
        WordTemplateWriter w;
        w.load(m_template);
        auto values = avgRow(QStringLiteral("总户均持股（股）"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        values.insert(QStringLiteral("nope"), QStringLiteral("x"));
        QVERIFY_EXCEPTION_THROWN(w.setClipboardValuesAndPaste(QStringLiteral("b51t"), values), WordTemplateError);
        // A paste of another item after the exception shows that the writer can still be used and
        // that the save below holds nothing of the failed row.
        w.setClipboardValuesAndPaste(QStringLiteral("b53"), {});
        w.save(out(QStringLiteral("failed-map.docx")));
        const XmlNode doc = partRoot(readPackage(out(QStringLiteral("failed-map.docx"))), QStringLiteral("word/document.xml"));
        QVERIFY(elements(doc, QStringLiteral("w:tbl")).empty());
        QVERIFY(!doc.allText().contains(QStringLiteral("总户均持股")));
    }

    // Consecutive pastes of the same row item have to extend the table begun by the first one. The
    // head row and the caption belong to the start of a table, so they may appear once per table
    // and not once per paste.
    void tableRowsFormOneTable()
    {
        WordTemplateWriter w;
        w.load(m_template);
        w.paste(QStringLiteral("b5"));
        // Row i holds i * 100, i * 90 and i * 10, so the first becomes "行1|100|90|10" and the
        // fifth "行5|500|450|50".
        for (int i = 1; i <= 5; ++i)
            w.setClipboardValuesAndPaste(QStringLiteral("b51t"), avgRow(QStringLiteral("行%1").arg(i), QString::number(i * 100), QString::number(i * 90), QString::number(i * 10)));
        w.setClipboardValuesAndPaste(QStringLiteral("b51t"), avgRow(QStringLiteral("合计"), QStringLiteral("1,500"), QStringLiteral("1,350"), QStringLiteral("150")));
        // Any other item pasted in between ends the running table; here it is an ordinary
        // paragraph.
        w.setClipboardValueAndPaste(QStringLiteral("b35"), QStringLiteral("reset"), QStringLiteral("    分隔"));
        // after another item the same row item starts a new table, head and caption included
        w.setClipboardValuesAndPaste(QStringLiteral("b51t"), avgRow(QStringLiteral("新表"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")));
        w.save(out(QStringLiteral("table.docx")));

        const XmlNode doc = partRoot(readPackage(out(QStringLiteral("table.docx"))), QStringLiteral("word/document.xml"));
        const auto tables = elements(doc, QStringLiteral("w:tbl"));
        QCOMPARE(int(tables.size()), 2);
        const QStringList rows = rowTexts(*tables[0]);
        // One head row, five rows from the loop and the 合计 row make seven.
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows.first(), QStringLiteral("类别|本期|对比期|变动"));
        QCOMPARE(rows.at(1), QStringLiteral("行1|100|90|10"));
        QCOMPARE(rows.at(5), QStringLiteral("行5|500|450|50"));
        QCOMPARE(rows.last(), QStringLiteral("合计|1,500|1,350|150"));
        // w:tblHeader marks a row to be repeated at the top of each page the table reaches. One
        // mark means that the head was not copied along with the later rows.
        QCOMPARE(int(elements(*tables[0], QStringLiteral("w:tblHeader")).size()), 1);
        QCOMPARE(rowTexts(*tables[1]), (QStringList{QStringLiteral("类别|本期|对比期|变动"), QStringLiteral("新表|1|2|3")}));
        QCOMPARE(doc.allText().count(QStringLiteral("户均持股对比")), 2); // caption once per table
        // Neither a field placeholder nor an item marker of the template may be left in the saved
        // text.
        QVERIFY(!doc.allText().contains(QLatin1String("{{")));
        QVERIFY(!doc.allText().contains(QLatin1String("[[")));
    }

    // "texts" lists the w:t elements of the pasted paragraph one by one and "breaks" counts its
    // w:br elements, so the rows fix how a value is cut up and not just its joined text.
    void textValuesKeepTheirShape_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("texts");  // expected w:t texts of the pasted paragraph
        QTest::addColumn<int>("breaks");
        QTest::newRow("leading blanks") << QStringLiteral("    截止至2019年06月30日") << QStringList{QStringLiteral("    截止至2019年06月30日")} << 0;
        // Both line feeds become a w:br, the one at the end as well. The empty piece after the
        // last one makes no w:t, which gives two texts and two breaks.
        QTest::newRow("line breaks") << QStringLiteral("温馨提示：\n    2019-05-20，以上日期\n") << QStringList{QStringLiteral("温馨提示："), QStringLiteral("    2019-05-20，以上日期")} << 2;
        // Characters that XML 1.0 forbids, here 0x01 and 0x1F, are dropped, as they would make the
        // part unreadable. The carriage return goes too, while &, < and the quotes come back
        // unchanged after escaping and parsing.
        QTest::newRow("markup and control characters") << QStringLiteral("A&B <c> \"d\"\x01\x1f\r") << QStringList{QStringLiteral("A&B <c> \"d\"")} << 0;
        // Filled-in text must not be searched again for fields or markers, or a value could change
        // the document's structure.
        QTest::newRow("field text in a value stays text") << QStringLiteral("{{reset}} [[/item]]") << QStringList{QStringLiteral("{{reset}} [[/item]]")} << 0;
        // An empty value leaves a paragraph without any w:t, not one with an empty w:t.
        QTest::newRow("empty") << QString() << QStringList() << 0;
        // A minus sign that begins a figure is bound to it by a word joiner; a hyphen between
        // letters or digits and the placeholder "--" are left as they are.
        const QString joiner(QChar(0x2060));
        // The joiner goes between the sign and the first digit, which keeps a line from breaking
        // there: "为-0.10%" turns into "为-", joiner, "0.10%". A letter of a sentence before the
        // sign does not prevent this when it is a Chinese character.
        QTest::newRow("minus sign in a sentence") << QStringLiteral("持股比例变动为-0.10%。") << QStringList{QStringLiteral("持股比例变动为-") + joiner + QStringLiteral("0.10%。")} << 0;
        QTest::newRow("minus sign of a cell") << QStringLiteral("-1,359") << QStringList{QStringLiteral("-") + joiner + QStringLiteral("1,359")} << 0;
        // In "2026-09-30" and "A-1" the hyphen follows a digit or a Latin letter, and in "--" no
        // digit follows, so nothing is inserted.
        QTest::newRow("dates, codes and placeholders") << QStringLiteral("2026-09-30 005L-CT001 A-1 --") << QStringList{QStringLiteral("2026-09-30 005L-CT001 A-1 --")} << 0;
    }
    void textValuesKeepTheirShape()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, texts);
        QFETCH(int, breaks);
        WordTemplateWriter w;
        w.load(m_template);
        w.setClipboardValueAndPaste(QStringLiteral("I001"), QStringLiteral("eventInfoDescribe"), value);
        w.save(out(QStringLiteral("text.docx")));
        const docx::Package pkg = readPackage(out(QStringLiteral("text.docx")));
        const XmlNode doc = partRoot(pkg, QStringLiteral("word/document.xml"));
        // Only one item is pasted, so the first child of the body is its paragraph. The reference
        // leads into doc, which has to stay alive for the rest of the test.
        const XmlNode &p = doc.child(QStringLiteral("w:body"))->children.front();
        QStringList got;
        for (const XmlNode *t : elements(p, QStringLiteral("w:t"))) {
            got << t->allText();
            // Without xml:space="preserve" a word processor may drop blanks at the ends of a w:t,
            // and the indentation of the values would be lost.
            QCOMPARE(t->attr(QStringLiteral("xml:space")), QStringLiteral("preserve"));
        }
        QCOMPARE(got, texts);
        QCOMPARE(int(elements(p, QStringLiteral("w:br")).size()), breaks);
    }

    // Values set for one paste are gone at the next.
    void valuesApplyToOnePaste()
    {
        // The first call sets and pastes the value; the second paste sets none. A count of 2 would
        // mean that the value stayed behind on the item.
        WordTemplateWriter w;
        w.load(m_template);
        w.setClipboardValueAndPaste(QStringLiteral("b35"), QStringLiteral("reset"), QStringLiteral("第一次"));
        w.paste(QStringLiteral("b35"));
        w.save(out(QStringLiteral("once.docx")));
        const XmlNode doc = partRoot(readPackage(out(QStringLiteral("once.docx"))), QStringLiteral("word/document.xml"));
        QCOMPARE(doc.allText().count(QStringLiteral("第一次")), 1);
    }

    void pictureIsEmbedded_data()
    {
        // A QByteArray, because QImage::save() takes the format as a C string and constData()
        // gives it directly.
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("PNG");
        QTest::newRow("jpeg stored as png") << QByteArray("JPG");
    }
    void pictureIsEmbedded()
    {
        QFETCH(QByteArray, format);
        const QString picture = samplePng(m_dir.path(), format.constData());
        WordTemplateWriter w;
        w.load(m_template);
        w.setClipboardValueAndPaste(QStringLiteral("b12"), QStringLiteral("CustomerPic"), picture);
        w.setClipboardValueAndPaste(QStringLiteral("b12"), QStringLiteral("CustomerPic"), picture);
        w.paste(QStringLiteral("b12")); // no picture set: the paragraph stays empty
        w.save(out(QStringLiteral("picture.docx")));

        const docx::Package pkg = readPackage(out(QStringLiteral("picture.docx")));
        const XmlNode doc = partRoot(pkg, QStringLiteral("word/document.xml"));
        const auto blips = elements(doc, QStringLiteral("a:blip"));
        // Three pastes but two pictures, as the last paste had none set.
        QCOMPARE(int(blips.size()), 2);
        const QString relId = blips[0]->attr(QStringLiteral("r:embed"));
        QCOMPARE(blips[1]->attr(QStringLiteral("r:embed")), relId); // the same picture is stored once
        QVERIFY(!doc.allText().contains(QLatin1String("{{")));

        QString target;
        // The loop binds to a member of the temporary that partRoot() returns, which keeps the
        // whole node alive until the loop ends. Calling a function on it that returns a reference
        // would not.
        for (const auto &r : partRoot(pkg, QStringLiteral("word/_rels/document.xml.rels")).children)
            if (r.attr(QStringLiteral("Id")) == relId) {
                QVERIFY(r.attr(QStringLiteral("Type")).endsWith(QLatin1String("/relationships/image")));
                target = r.attr(QStringLiteral("Target"));
            }
        QVERIFY(!target.isEmpty());
        // Targets in document.xml.rels are relative to the folder of document.xml, so "word/" is
        // put in front to get the part's name in the package.
        const QByteArray stored = pkg.part(QStringLiteral("word/") + target);
        // The PNG signature is expected for the JPEG row too, so the picture has to be converted
        // when it is embedded and not copied byte for byte.
        QVERIFY(stored.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(stored).size(), QSize(650, 350));

        // A package must state the content type of its parts. Without an entry for the png
        // extension the picture would be stored, but a word processor may refuse the file.
        bool pngType = false;
        for (const auto &c : partRoot(pkg, QStringLiteral("[Content_Types].xml")).children)
            pngType = pngType || (c.attr(QStringLiteral("Extension")) == QLatin1String("png") && c.attr(QStringLiteral("ContentType")) == QLatin1String("image/png"));
        QVERIFY(pngType);

        // text width of A4 with 3.17 cm margins, aspect ratio kept
        const auto extents = elements(doc, QStringLiteral("wp:extent"));
        const qint64 cx = extents[0]->attr(QStringLiteral("cx")).toLongLong();
        // Widths on the page are in twips and drawing extents in EMU, 635 to the twip: 11906 -
        // 3600 = 8306 twips, times 635 gives 5274310.
        QCOMPARE(cx, qint64(11906 - 2 * 1800) * 635);
        // Multiplying before dividing keeps the precision: 5274310 * 350 / 650 gives 2840013,
        // rounded down. The writer has to round the same way.
        QCOMPARE(extents[0]->attr(QStringLiteral("cy")).toLongLong(), cx * 350 / 650);
        const auto ids = elements(doc, QStringLiteral("wp:docPr"));
        // The two drawings share the stored picture but are objects of their own, and their ids
        // must differ within the document.
        QVERIFY(ids[0]->attr(QStringLiteral("id")) != ids[1]->attr(QStringLiteral("id")));
    }

    // The parts this layer writes are named in ASCII; a part a template names otherwise keeps
    // its name through a save, flagged as UTF-8 (bit 11) in both headers.
    void partNamesOutsideAsciiAreFlagged()
    {
        docx::Package pkg;
        QVERIFY(pkg.read(buildTemplate(sampleCatalogue()), nullptr));
        pkg.setPart(QStringLiteral("word/media/图片.png"), QByteArray("png"));
        const QByteArray bytes = pkg.write(nullptr);
        const QList<fixtures::ZipEntryHeaders> entries = fixtures::readZipEntryHeaders(bytes);
        // One header pair per part, so the loop below covers the whole package.
        QCOMPARE(entries.size(), pkg.names().size());
        for (const fixtures::ZipEntryHeaders &e : entries) {
            // The UTF-8 bytes of a name outside ASCII, read as Latin-1, give other characters than
            // the name itself. The two sides therefore agree just when the name is pure ASCII.
            const bool ascii = e.name() == QString::fromLatin1(e.centralName);
            // Exactly the added part may be non-ASCII; this also shows that its name was written
            // as UTF-8 and came back intact.
            QVERIFY2(ascii == (e.name() != QStringLiteral("word/media/图片.png")), qPrintable(e.name()));
            // 0x0800 is bit 11. Some readers go by the central directory and others by the local
            // header, so both must say the same.
            QCOMPARE(e.centralFlags & 0x0800, ascii ? 0 : 0x0800);
            QCOMPARE(e.localFlags & 0x0800, ascii ? 0 : 0x0800);
        }
        docx::Package back;
        QVERIFY(back.read(bytes, nullptr));
        QCOMPARE(back.part(QStringLiteral("word/media/图片.png")), QByteArray("png"));
    }

    // A word processor splits "{{name}}" and the item markers over several runs.
    void splitRunsAreJoined()
    {
        docx::Package pkg;
        QVERIFY(pkg.read(buildTemplate(sampleCatalogue()), nullptr));
        QByteArray doc = pkg.part(QStringLiteral("word/document.xml"));
        const int before = doc.size();
        // The field is spread over three runs, with a spelling mark between two of them and bold
        // type on the middle one. The " 户" after the closing braces shares the last run and has to
        // stay when the field is replaced.
        doc.replace("{{totalHolderDescribe}}</w:t></w:r>",
                    "{{total</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:b/></w:rPr><w:t>Holder</w:t></w:r>"
                    "<w:r><w:t>Describe}} 户</w:t></w:r>");
        // The opening marker is cut after the colon, so load() finds item b11 only if it joins the
        // text of neighbouring runs before looking for markers.
        doc.replace("[[item:b11]]</w:t></w:r>", "[[item:</w:t></w:r><w:r><w:t>b11]]</w:t></w:r>");
        // QByteArray::replace() does nothing when the text is not found. The growth shows that the
        // document was really changed.
        QVERIFY(doc.size() > before);
        pkg.setPart(QStringLiteral("word/document.xml"), doc);
        const QString path = writeFile(out(QStringLiteral("split.docx")), pkg.write(nullptr));

        WordTemplateWriter w;
        w.load(path);
        w.setClipboardValueAndPaste(QStringLiteral("b11"), QStringLiteral("totalHolderDescribe"), QStringLiteral("    共3,456户"));
        w.save(out(QStringLiteral("split-out.docx")));
        const XmlNode result = partRoot(readPackage(out(QStringLiteral("split-out.docx"))), QStringLiteral("word/document.xml"));
        // The value is followed by the " 户" that stood after the field, and no part of a split
        // marker or placeholder remains.
        QCOMPARE(result.allText(), QStringLiteral("    共3,456户 户"));
    }

    // A catalogue with "cover": the title page carries neither the running header nor the page
    // number (its own empty header and footer), the other pages both, through the writer's save.
    void coverPage()
    {
        // "cover" stands in front of the first item of the catalogue, so it applies to the
        // document and not to an item.
        const QString path = writeFile(out(QStringLiteral("cover-template.docx")), buildTemplate(QStringLiteral("cover\n") + sampleCatalogue()));
        WordTemplateWriter w;
        w.load(path);
        w.setClipboardValue(QStringLiteral("_header"), QStringLiteral("companyName"), QStringLiteral("甲乙丙股份有限公司"));
        w.paste(QStringLiteral("b"));
        w.save(out(QStringLiteral("cover.docx")));
        const docx::Package pkg = readPackage(out(QStringLiteral("cover.docx")));
        const XmlNode doc = partRoot(pkg, QStringLiteral("word/document.xml"));
        const auto sections = elements(doc, QStringLiteral("w:sectPr"));
        QCOMPARE(int(sections.size()), 1);
        // w:titlePg makes the first page use the references of type "first". Without it a word
        // processor ignores them and shows the default header on the cover.
        QVERIFY(sections.front()->child(QStringLiteral("w:titlePg")));
        QStringList references;
        for (const XmlNode &n : sections.front()->children)
            if (n.isElement(QStringLiteral("w:headerReference")) || n.isElement(QStringLiteral("w:footerReference")))
                references << n.name + QLatin1Char(':') + n.attr(QStringLiteral("w:type"));
        // The order is checked as well: the default pair first, then the pair for the title page.
        QCOMPARE(references, QStringList({"w:headerReference:default", "w:footerReference:default", "w:headerReference:first",
                                          "w:footerReference:first"}));
        QCOMPARE(partRoot(pkg, QStringLiteral("word/header1.xml")).allText(), QStringLiteral("甲乙丙股份有限公司  股东分析报告"));
        // These are the parts for the title page; they exist but hold no text. A missing "first"
        // part would not be the same as an empty one.
        QCOMPARE(partRoot(pkg, QStringLiteral("word/header2.xml")).allText(), QString());
        QCOMPARE(partRoot(pkg, QStringLiteral("word/footer2.xml")).allText(), QString());
    }

    void headerAndContents()
    {
        WordTemplateWriter w;
        w.load(m_template);
        w.setClipboardValue(QStringLiteral("_header"), QStringLiteral("companyName"), QStringLiteral("甲乙丙股份有限公司"));
        w.paste(QStringLiteral("_header")); // the header is never pasted into the body
        w.setUpdateTocMethod(1);
        w.paste(QStringLiteral("b"));
        w.paste(QStringLiteral("b1"));
        w.paste(QStringLiteral("b5"));
        w.save(out(QStringLiteral("header.docx")));

        const docx::Package pkg = readPackage(out(QStringLiteral("header.docx")));
        QCOMPARE(partRoot(pkg, QStringLiteral("word/header1.xml")).allText(), QStringLiteral("甲乙丙股份有限公司  股东分析报告"));
        const XmlNode doc = partRoot(pkg, QStringLiteral("word/document.xml"));
        // The company name was set for the header alone, so finding it in the body would mean that
        // the paste of _header had put it there.
        QVERIFY(!doc.allText().contains(QStringLiteral("甲乙丙")));

        QStringList fieldChars;
        for (const XmlNode *f : elements(doc, QStringLiteral("w:fldChar")))
            fieldChars << f->attr(QStringLiteral("w:fldCharType"));
        // one page reference per heading, each a field of its own: no contents field holds
        // them (a word processor may keep that field's saved result instead of laying it out)
        QCOMPARE(fieldChars.size(), 3 * 3);
        const auto instr = elements(doc, QStringLiteral("w:instrText"));
        QCOMPARE(int(instr.size()), 3);
        for (const XmlNode *i : instr)
            QVERIFY2(i->allText().trimmed().startsWith(QLatin1String("PAGEREF _Toc")), qPrintable(i->allText()));
        QStringList entries;
        // TOCHeading is the style of the title above the contents and also begins with "TOC", so
        // it has to be left out by name.
        for (const XmlNode *p : elements(doc, QStringLiteral("w:pStyle")))
            if (p->attr(QStringLiteral("w:val")).startsWith(QLatin1String("TOC")) && p->attr(QStringLiteral("w:val")) != QLatin1String("TOCHeading"))
                entries << p->attr(QStringLiteral("w:val"));
        // The level of a heading decides the style of its entry: b is a chapter, b1 and b5 are
        // sections within it.
        QCOMPARE(entries, (QStringList{QStringLiteral("TOC1"), QStringLiteral("TOC2"), QStringLiteral("TOC2")}));
        // Each PAGEREF needs a bookmark at its heading as a target, hence one for each of the
        // three.
        QCOMPARE(int(elements(doc, QStringLiteral("w:bookmarkStart")).size()), 3);

        const XmlNode settings = partRoot(pkg, QStringLiteral("word/settings.xml"));
        // w:updateFields asks the word processor to refresh the fields on opening, which is how
        // the page numbers get filled in. Method 1 switches it on.
        const XmlNode *update = settings.child(QStringLiteral("w:updateFields"));
        QVERIFY(update);
        QCOMPARE(update->attr(QStringLiteral("w:val")), QStringLiteral("true"));
    }

    void tableOfContents_data()
    {
        // "update" tells whether settings.xml has to carry w:updateFields for the method in the
        // row.
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("wrapped"); // contents inside a content control, as word processors save them
        QTest::addColumn<bool>("update");
        QTest::newRow("method 0: never refreshed") << 0 << false << false;
        QTest::newRow("method 1") << 1 << false << true;
        QTest::newRow("method 2") << 2 << false << true;
        QTest::newRow("in a content control") << 1 << true << true;
    }
    void tableOfContents()
    {
        QFETCH(int, method);
        QFETCH(bool, wrapped);
        QFETCH(bool, update);
        QString path = m_template;
        if (wrapped) {
            docx::Package pkg;
            QVERIFY(pkg.read(buildTemplate(sampleCatalogue()), nullptr));
            QByteArray doc = pkg.part(QStringLiteral("word/document.xml"));
            // The two patterns mark the first and the last paragraph of the contents in the built
            // template. The first one stops inside a tag, which does no harm because the
            // replacement puts it back unchanged behind the new opening tags.
            const QByteArray begin = "<w:p><w:pPr><w:pStyle w:val=\"TOC1\"/></w:pPr><w:r><w:fldChar w:fldCharType=\"begin\"";
            const QByteArray end = "<w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
            // Each pattern must occur exactly once, as replace() changes every match and a second
            // one would leave the content control unbalanced.
            QCOMPARE(doc.count(begin), 1);
            QCOMPARE(doc.count(end), 1);
            doc.replace(begin, "<w:sdt><w:sdtPr/><w:sdtContent>" + begin);
            doc.replace(end, end + "</w:sdtContent></w:sdt>");
            pkg.setPart(QStringLiteral("word/document.xml"), doc);
            path = writeFile(out(QStringLiteral("wrapped.docx")), pkg.write(nullptr));
        }
        WordTemplateWriter w;
        w.load(path);
        w.setUpdateTocMethod(method);
        w.paste(QStringLiteral("b"));
        w.paste(QStringLiteral("b1"));
        w.save(out(QStringLiteral("toc.docx")));
        const docx::Package pkg = readPackage(out(QStringLiteral("toc.docx")));
        const XmlNode doc = partRoot(pkg, QStringLiteral("word/document.xml"));
        QStringList anchors;
        for (const XmlNode *link : elements(doc, QStringLiteral("w:hyperlink")))
            anchors << link->attr(QStringLiteral("w:anchor"));
        QCOMPARE(anchors.size(), 2);
        QStringList bookmarks;
        for (const XmlNode *b : elements(doc, QStringLiteral("w:bookmarkStart")))
            bookmarks << b->attr(QStringLiteral("w:name"));
        // Same names in the same order: each entry links to the heading it was made from, not
        // merely to some bookmark that exists.
        QCOMPARE(bookmarks, anchors);
        // The contents are rebuilt without the content control that surrounded them, so this holds
        // for the wrapped row as well as for the others.
        QCOMPARE(elements(doc, QStringLiteral("w:sdt")).size(), size_t(0));
        QCOMPARE(partRoot(pkg, QStringLiteral("word/settings.xml")).child(QStringLiteral("w:updateFields")) != nullptr, update);
    }

    // Headings are numbered in the order they stand, within their level, whatever items the
    // builder leaves out; the contents list them with their numbers.
    void headingNumbers_data()
    {
        // "items" are pasted in the order given; "headings" are the texts expected both in the
        // body and in the contents.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("every section") << QStringList{"b", "b1", "b5", "c", "c1"}
                                       << QStringList{"一、股东总体情况", "（一）总户数情况", "（二）户均持股情况", "二、股东结构",
                                                      "（一）前100名股东构成情况"};
        // The numbers follow what was pasted, not the catalogue: c1 directly after b5 counts on
        // within the same chapter and becomes （二）.
        QTest::newRow("a section left out") << QStringList{"b", "b5", "c1"}
                                            << QStringList{"一、股东总体情况", "（一）户均持股情况", "（二）前100名股东构成情况"};
        QTest::newRow("a chapter left out") << QStringList{"c", "c1"}
                                            << QStringList{"一、股东结构", "（一）前100名股东构成情况"};
        // The third level counts 1, 2 for the repeated b61. The section b5 then starts it afresh,
        // so the last b61 is 1 again.
        QTest::newRow("third level in digits") << QStringList{"b", "b1", "b61", "b61", "b5", "b61"}
                                               << QStringList{"一、股东总体情况", "（一）总户数情况", "（1）整体股东变化概况",
                                                              "（2）整体股东变化概况", "（二）户均持股情况", "（1）整体股东变化概况"};
    }
    void headingNumbers()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, headings);
        WordTemplateWriter w;
        w.load(m_template);
        w.setUpdateTocMethod(1);
        for (const QString &item : items) {
            // The heading of c1 contains a field itself, the 100 in 前100名. This checks that a
            // filled-in value reaches the contents entry too.
            if (item == QLatin1String("c1"))
                w.setClipboardValueAndPaste(item, QStringLiteral("holderCount"), QStringLiteral("100"));
            else
                w.paste(item);
        }
        w.save(out(QStringLiteral("numbers.docx")));
        const XmlNode doc = partRoot(readPackage(out(QStringLiteral("numbers.docx"))), QStringLiteral("word/document.xml"));
        QStringList found, contents;
        forEachElement(doc, [&](const XmlNode &p) {
            if (p.name != QLatin1String("w:p"))
                return;
            // A paragraph need not have properties, nor properties a style; both lookups may give
            // null, and such a paragraph counts as neither heading nor entry.
            const XmlNode *pPr = p.child(QStringLiteral("w:pPr"));
            const XmlNode *style = pPr ? pPr->child(QStringLiteral("w:pStyle")) : nullptr;
            const QString id = style ? style->attr(QStringLiteral("w:val")) : QString();
            if (id.startsWith(QLatin1String("Heading")))
                found << p.allText();
            else if (id.startsWith(QLatin1String("TOC")) && id != QLatin1String("TOCHeading")) {
                QString shown; // the entry's text, not its field's instruction
                for (const XmlNode *t : elements(p, QStringLiteral("w:t")))
                    shown += t->allText();
                // Paragraphs in a TOC style that show no text are passed over, so they do not add
                // empty entries to the comparison.
                if (!shown.isEmpty())
                    contents << shown;
            }
        });
        QCOMPARE(found, headings);
        // Equality with the headings also means that the saved entries hold no page number as
        // text; it comes from the field.
        QCOMPARE(contents, headings);
        // "{#" opens the marker that stands for a heading's number, and none may reach the file.
        QVERIFY(!doc.allText().contains(QLatin1String("{#")));
        // Saving again numbers the same way: the document itself keeps its markers.
        w.save(out(QStringLiteral("numbers2.docx")));
        QCOMPARE(partRoot(readPackage(out(QStringLiteral("numbers2.docx"))), QStringLiteral("word/document.xml")).allText(),
                 doc.allText());
    }

    // Ten is 十 and not 一十, twenty is 二十, and the form with two digits reaches up to 99 as 九十九.
    // From 100 on the number is written in digits.
    void chineseNumbers_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "一";
        QTest::newRow("9") << 9 << "九";
        QTest::newRow("10") << 10 << "十";
        QTest::newRow("11") << 11 << "十一";
        QTest::newRow("20") << 20 << "二十";
        QTest::newRow("99") << 99 << "九十九";
        QTest::newRow("100") << 100 << "100";
    }
    void chineseNumbers()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(WordTemplateWriter::chineseNumber(n), text);
    }

    // A load starts a new document: nothing pasted or set before it survives.
    void loadStartsANewDocument()
    {
        // Three kinds of state are set up before the second load: a pasted item, a value waiting
        // for its paste, and a value of the page header. Each would show in the saved file if it
        // survived.
        WordTemplateWriter w;
        w.load(m_template);
        w.paste(QStringLiteral("b"));
        w.setClipboardValue(QStringLiteral("b35"), QStringLiteral("reset"), QStringLiteral("旧值"));
        w.setClipboardValue(QStringLiteral("_header"), QStringLiteral("companyName"), QStringLiteral("旧公司"));
        w.load(m_template);
        w.paste(QStringLiteral("b35"));
        w.save(out(QStringLiteral("reloaded.docx")));
        const docx::Package pkg = readPackage(out(QStringLiteral("reloaded.docx")));
        const XmlNode doc = partRoot(pkg, QStringLiteral("word/document.xml"));
        // The paste of b35 has no value after the reload, so its paragraph is empty; 旧值 or the
        // heading of b would appear here otherwise.
        QCOMPARE(doc.allText(), QString());
        // The company field is empty, which leaves the two blanks that separate it from the fixed
        // title.
        QCOMPARE(partRoot(pkg, QStringLiteral("word/header1.xml")).allText(), QStringLiteral("  股东分析报告"));
    }

    // "message" is compared with the beginning of the error, so a row may give just the line
    // number. Lines are counted from 1.
    void catalogueErrors_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown entry") << "item a\n  bold x\n" << "line 2: unknown entry \"bold\"";
        QTest::newRow("entry after the row") << "item a\n columns A\n row {{x}}\n para y\n" << "line 4: the table row must be the last";
        QTest::newRow("cells and columns differ") << "item a\n columns A | B\n row {{x}}\n" << "line 3: 1 cells in the row for 2 columns";
        QTest::newRow("item twice") << "item a\nitem a\n" << "line 2: item \"a\" is defined twice";
        QTest::newRow("table without row") << "item a\n columns A\nitem b\n" << "line 3:";
        QTest::newRow("bad field name") << "item a\n para {{x y}}\n" << "line 2: bad field name";
        QTest::newRow("heading level") << "item a\n heading 4 x\n" << "line 2:";
        // A line beginning with # counts as a comment, which leaves this catalogue without any
        // item.
        QTest::newRow("no item") << "# nothing\n" << "the catalogue defines no item";
    }
    void catalogueErrors()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, message);
        docx::TemplateBuilder b;
        QString error;
        QVERIFY(!b.parse(catalogue, &error));
        QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    // The tool gives the same bytes on every run.
    void toolIsReproducible()
    {
        // LUMO_TOOLS_DIR must be defined as a string literal by the build, since it is joined with
        // the program name at compile time.
        const QString tool = QStringLiteral(LUMO_TOOLS_DIR "/make-docx-template");
        QVERIFY2(QFileInfo::exists(tool), qPrintable(tool));
        const QString catalogue = testutil::sourceDir() + QStringLiteral("/tests/fixtures/docx/sample-report.txt");
        QByteArray runs[2];
        for (int i = 0; i < 2; ++i) {
            const QString path = out(QStringLiteral("tool%1.docx").arg(i));
            // execute() waits for the tool and returns its exit code, so the file is complete when
            // it is read. The two runs write to different paths, which therefore must not
            // influence the content.
            QCOMPARE(QProcess::execute(tool, {catalogue, path}), 0);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            runs[i] = f.readAll();
        }
        QVERIFY(!runs[0].isEmpty());
        QCOMPARE(runs[0], runs[1]);
        // The tool must also agree with the builder used in this process, so a template made on
        // the command line and one made in a test are the same.
        QCOMPARE(runs[0], buildTemplate(sampleCatalogue()));
    }

    // A whole report: every part parses, and LibreOffice's Writer turns it into a PDF that
    // carries the filled values.
    void reportOpensInWriter()
    {
        // instance() has to return the same object each time. Its load() starts a new document, so
        // the result does not depend on earlier use.
        WordTemplateWriter *w = WordTemplateWriter::instance();
        QCOMPARE(WordTemplateWriter::instance(), w);
        w->load(m_template);
        w->setClipboardValue(QStringLiteral("_header"), QStringLiteral("companyName"), QStringLiteral("甲乙丙股份有限公司"));
        w->setClipboardValueAndPaste(QStringLiteral("a1"), QStringLiteral("currentDate"), QStringLiteral("2019年06月28日"));
        w->setClipboardValueAndPaste(QStringLiteral("a2"), QStringLiteral("compareDate"), QStringLiteral("2019年01月04日"));
        w->setClipboardValueAndPaste(QStringLiteral("a3"), QStringLiteral("companyName"), QStringLiteral("甲乙丙股份有限公司"));
        w->setUpdateTocMethod(1);
        w->setClipboardValueAndPaste(QStringLiteral("I001"), QStringLiteral("eventInfoDescribe"), QStringLiteral("温馨提示：\n    2019-05-20，以上日期公司实施送股"));
        w->paste(QStringLiteral("b"));
        w->paste(QStringLiteral("b1"));
        w->setClipboardValuesAndPaste(QStringLiteral("b11"), {{QStringLiteral("totalHolderDescribe"), QStringLiteral("    公司股东总户数3,456户")}});
        w->setClipboardValueAndPaste(QStringLiteral("b12"), QStringLiteral("CustomerPic"), samplePng(m_dir.path()));
        w->paste(QStringLiteral("b5"));
        w->setClipboardValuesAndPaste(QStringLiteral("b51t"), avgRow(QStringLiteral("总户均持股（股）"), QStringLiteral("3,472"), QStringLiteral("3,497"), QStringLiteral("-25")));
        w->setClipboardValuesAndPaste(QStringLiteral("b51t"), avgRow(QStringLiteral("合计"), QStringLiteral("9,999"), QStringLiteral("8,888"), QStringLiteral("1,111")));
        w->setClipboardValuesAndPaste(QStringLiteral("b53"), {{QStringLiteral("holdingAvgDescribe"), QStringLiteral("    户均持股较对比期减少25股。")}});
        const QString docxPath = out(QStringLiteral("report.docx"));
        w->save(docxPath);

        const docx::Package pkg = readPackage(docxPath);
        for (const QString &name : pkg.names()) {
            // Only the XML parts are parsed; the embedded picture is binary and is passed over.
            if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
                continue;
            docx::XmlDocument doc;
            QString error;
            QVERIFY2(docx::parseXml(pkg.part(name), doc, &error), qPrintable(name + QStringLiteral(": ") + error));
            // An XML declaration is allowed only at the very start of a part; a blank line or
            // other bytes before it would break this check.
            QVERIFY2(pkg.part(name).startsWith("<?xml"), qPrintable(name));
        }

        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // A missing LibreOffice is a failure here and not a skip.
        QVERIFY2(!soffice.isEmpty(), "LibreOffice (soffice) is needed");
        // A profile of its own keeps the conversion apart from the user's settings and from a
        // LibreOffice that is already running, which could otherwise take over the call. The
        // option expects a URL, not a path.
        const QString profile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("lo"))).toString();
        QProcess p;
        p.start(soffice, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), m_dir.path(), docxPath});
        // Waits up to three minutes, as a first start has to create the profile. The call also
        // returns false if the program could not be started.
        QVERIFY(p.waitForFinished(180000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The converter names its output after the input, so report.docx gives report.pdf in the
        // folder set by --outdir.
        QFile pdf(out(QStringLiteral("report.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray pdfBytes = pdf.readAll();
        QVERIFY(pdfBytes.startsWith("%PDF"));
        QVERIFY(pdfBytes.contains("/Image")); // the chart
        // left for people to look at
        for (const QString &name : {QStringLiteral("report.docx"), QStringLiteral("report.pdf")})
            fixtures::keepForLooking(out(name), QStringLiteral("docx"), name);

        const QString text = testutil::pdfText(pdfBytes);
        const QStringList expected = {QStringLiteral("2019年06月28日"), QStringLiteral("2019年01月04日"), QStringLiteral("甲乙丙股份有限公司"),
                                      QStringLiteral("2019-05-20，以上日期公司实施送股"), QStringLiteral("公司股东总户数3,456户"),
                                      QStringLiteral("总户均持股（股）"), QStringLiteral("3,472"), QStringLiteral("合计"), QStringLiteral("8,888"),
                                      QStringLiteral("户均持股较对比期减少25股。"), QStringLiteral("一、股东总体情况"), QStringLiteral("目  录")};
        for (const QString &e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
        QVERIFY(!text.contains(QLatin1String("{{")));
        // The contents carry the page of each heading, as Writer lays the document out (the
        // cover and the contents come first).
        const QRegularExpression entry(QStringLiteral("一、股东总体情况[.·…\\s]+(\\d+)"));
        const QRegularExpressionMatch page = entry.match(text);
        QVERIFY2(page.hasMatch(), qPrintable(text.left(400)));
        QVERIFY2(page.captured(1).toInt() >= 2, qPrintable(page.captured(0)));
        // The cover shows the name once, through item a3, so at least two more must come from the
        // page header.
        QVERIFY2(text.count(QStringLiteral("甲乙丙股份有限公司")) >= 3, qPrintable(text)); // the page header
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated meta-object code has to be
// included at the end, after the class is complete.
LUMO_TEST_GUILESS_MAIN(TestDocx)
#include "tst_docx.moc"
