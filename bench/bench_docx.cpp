// Word report throughput: a large report (many table rows, text items and pictures) filled
// from the sample template and saved. Prints the figures.
#include "commandline.h"
#include "platform/docx/DocxTemplateBuilder.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const char kUsage[] = "usage: bench_docx\n"
                      "Times the filling and saving of a large Word report.\n";

} // namespace

int main(int argc, char **argv)
{
    // A result of zero or more is an exit code and ends the program here; a negative one lets the
    // run go on.
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 0); exit >= 0)
        return exit;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // The template, the pictures and the report all live in this folder, which Qt removes when dir
    // goes out of scope at the end of main.
    QTemporaryDir dir;
    QFile catalogue(QStringLiteral(LUMO_SOURCE_DIR "/tests/fixtures/docx/sample-report.txt"));
    if (!dir.isValid() || !catalogue.open(QIODevice::ReadOnly))
        return 1;
    docx::TemplateBuilder builder;
    QString error;
    if (!builder.parse(QString::fromUtf8(catalogue.readAll()), &error))
        return 1;
    // The template goes through a file because the writer loads it by path; building it happens
    // before the clock starts.
    const QString templatePath = dir.filePath(QStringLiteral("template.docx"));
    QFile t(templatePath);
    // write() gives -1 on an error and 0 for an empty template, so the one test ends the run in
    // both cases.
    if (!t.open(QIODevice::WriteOnly) || t.write(builder.build(&error)) <= 0)
        return 1;
    // Closing flushes the buffered bytes; without it the writer could load an incomplete template
    // from the same path.
    t.close();

    const int pictures = 20;
    QStringList picturePaths;
    for (int i = 0; i < pictures; ++i) {
        QImage image(650, 350, QImage::Format_RGB32);
        // The hue moves 17 degrees per picture: 0, 17, 34 and so on up to 323 for i = 19, so no
        // two of the 20 pictures share a colour.
        image.fill(QColor::fromHsv(i * 17 % 360, 200, 200));
        picturePaths << dir.filePath(QStringLiteral("chart%1.png").arg(i));
        image.save(picturePaths.last());
    }

    const int tables = 50, rowsPerTable = 100;
    QElapsedTimer timer;
    // Loading the template falls inside the fill time, while the making of the template and the
    // pictures does not.
    timer.start();
    WordTemplateWriter w;
    w.load(templatePath);
    w.setClipboardValue(QStringLiteral("_header"), QStringLiteral("companyName"), QStringLiteral("甲乙丙股份有限公司"));
    w.setUpdateTocMethod(1);
    // This t is the table number and hides the QFile t declared above.
    for (int t = 0; t < tables; ++t) {
        w.paste(QStringLiteral("b5"));
        // The figures agree within a row: r = 7 gives 7000 now, 6300 before and a difference of
        // 700.
        for (int r = 0; r < rowsPerTable; ++r)
            w.setClipboardValuesAndPaste(QStringLiteral("b51t"), {{QStringLiteral("holderTypeName"), QStringLiteral("股东%1").arg(r)},
                                                                  {QStringLiteral("currentData"), QString::number(r * 1000)},
                                                                  {QStringLiteral("compareData"), QString::number(r * 900)},
                                                                  {QStringLiteral("different"), QString::number(r * 100)}});
        w.setClipboardValueAndPaste(QStringLiteral("b11"), QStringLiteral("totalHolderDescribe"), QStringLiteral("    截止至2019年06月30日，公司股东总户数3,456户，较对比期增加12户。"));
        // Just the first 20 of the 50 tables get a picture, which also keeps at() inside the path
        // list.
        if (t < pictures)
            w.setClipboardValueAndPaste(QStringLiteral("b12"), QStringLiteral("CustomerPic"), picturePaths.at(t));
    }
    const qint64 filled = timer.elapsed();
    const QString report = dir.filePath(QStringLiteral("report.docx"));
    w.save(report);
    // The clock is not restarted after the fill, so the save time is the total less the fill time.
    const qint64 saved = timer.elapsed() - filled;
    // The counts come to 5000 rows in 50 tables. The last line repeats the times and the size as
    // key=value pairs; the size is cut to whole KiB.
    out << "rows " << tables * rowsPerTable << ", tables " << tables << ", pictures " << pictures << "\n"
        << "fill " << filled << " ms, save " << saved << " ms, file " << QFileInfo(report).size() / 1024 << " KiB\n"
        << "fill_ms=" << filled << " save_ms=" << saved << " file_kib=" << QFileInfo(report).size() / 1024 << "\n";
    return 0;
}
