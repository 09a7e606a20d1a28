// service-emulator --port PORT [--fixtures DIR] [--demo-update DIR] [--fault [PATH=]MODE ...]
// Prints the port it listens on as its first line, then serves until it is ended. With
// --demo-update it offers a newer version with an update package and writes the package's
// SHA-256 to DIR/sha256 (the demo run puts it into its login.ini). --fault sets a fault mode
// for one path or, without PATH, for every route; the control route "/emulator/fault"
// changes them while it runs.
#include "commandline.h"
#include "demoupdate.h"
#include "serviceemulator.h"

#include <QFile>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local emulator of the online service"));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."),
                      QStringLiteral("PORT"), QStringLiteral("47310")});
    parser.addOption({QStringLiteral("fixtures"), QStringLiteral("Folder of fixture files."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("demo-update"),
                      QStringLiteral("Offer a demo update package; its SHA-256 is written to DIR/sha256."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("fault"),
                      QStringLiteral("A fault for PATH (every route when left out), MODE one of: ")
                          + emulator::Fault::names().join(QStringLiteral(", ")),
                      QStringLiteral("[PATH=]MODE")});
    // The usage on stdout for help; a command line it does not take is refused with the
    // cause and the usage on stderr, before anything is written or listened on.
    const QByteArray usage = parser.helpText().toLocal8Bit();
    if (!parser.parse(app.arguments()))
        return commandline::refuse("service-emulator", parser.errorText().toLocal8Bit().constData(), nullptr,
                                   usage.constData());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(usage.constData(), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return commandline::refuse("service-emulator", "unexpected argument",
                                   parser.positionalArguments().first().toLocal8Bit().constData(), usage.constData());

    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "invalid port\n");
        return 2;
    }
    emulator::ServiceEmulator emu;
    if (!emu.loadFixtures(parser.value(QStringLiteral("fixtures")))) {
        std::fprintf(stderr, "cannot read the fixture files\n");
        return 2;
    }
    if (parser.isSet(QStringLiteral("demo-update"))) {
        const QString digest = emulator::offerDemoUpdate(emu, QStringLiteral("2.11.0"));
        QFile out(parser.value(QStringLiteral("demo-update")) + QStringLiteral("/sha256"));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(digest.toLatin1() + '\n') <= 0) {
            std::fprintf(stderr, "cannot write the update digest\n");
            return 2;
        }
    }
    for (const QString &given : parser.values(QStringLiteral("fault"))) {
        const int eq = given.lastIndexOf(QLatin1Char('='));
        emulator::Fault fault;
        if (!emulator::Fault::fromName(given.mid(eq + 1), &fault)) {
            std::fprintf(stderr, "unknown fault mode: %s\n", given.toUtf8().constData());
            return 2;
        }
        emu.setFault(eq < 0 ? QStringLiteral("*") : given.left(eq), fault);
    }
    if (!emu.listen(quint16(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("%u\n", unsigned(emu.port()));
    std::fflush(stdout);
    QObject::connect(&emu, &emulator::ServiceEmulator::requestReceived, [](const QString &path) {
        std::fprintf(stderr, "request %s\n", path.toUtf8().constData());
    });
    QObject::connect(&emu, &emulator::ServiceEmulator::faultSet, [](const QString &path, const QString &mode) {
        std::fprintf(stderr, "fault %s for %s\n", mode.toUtf8().constData(), path.toUtf8().constData());
    });
    return app.exec();
}
