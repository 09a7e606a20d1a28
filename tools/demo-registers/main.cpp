// demo-registers OUTDIR [STOCK_CODE] [STOCK_NAME]
// Writes the demo company's registers into OUTDIR, so that a new user can try the import at
// once: for eight register dates over twenty months the Shanghai t1 register of the A share
// with the t5 credit register of the same date, together in one folder per date for the
// merged import, and the t1 register of the B share (900999). The files are the same on every
// run (a fixed seed); see tests/fixtures/demoregisters.h.
#include "commandline.h"
#include "fixtures/demoregisters.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const char kUsage[] = "usage: demo-registers OUTDIR [STOCK_CODE] [STOCK_NAME]\n"
                      "Writes the demo company's registers into OUTDIR (stock 600999 \"演示科技\" when not given).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 1, 3); exit >= 0)
        return exit;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    const QString outDir = args.at(1);
    const QString stockCode = args.size() > 2 ? args.at(2) : QStringLiteral("600999");
    const QString stockName = args.size() > 3 ? args.at(3) : QStringLiteral("演示科技");
    const fixtures::DemoCompany company = fixtures::demoCompany(stockCode, stockName);
    QString error;
    const QStringList written = fixtures::writeDemoRegisters(company, outDir, &error);
    if (written.isEmpty()) {
        err << error << "\n";
        return 1;
    }
    QTextStream(stdout) << outDir << "\n";
    return 0;
}
