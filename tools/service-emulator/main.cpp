// service-emulator --port PORT [--fixtures DIR] [--demo-update DIR]
// Prints the port it listens on as its first line, then serves until it is ended. With
// --demo-update it offers a newer version with an update package and writes the package's
// SHA-256 to DIR/sha256 (the demo run puts it into its login.ini).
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
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."),
                      QStringLiteral("PORT"), QStringLiteral("47310")});
    parser.addOption({QStringLiteral("fixtures"), QStringLiteral("Folder of fixture files."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("demo-update"),
                      QStringLiteral("Offer a demo update package; its SHA-256 is written to DIR/sha256."),
                      QStringLiteral("DIR")});
    parser.process(app);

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
    if (!emu.listen(quint16(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("%u\n", unsigned(emu.port()));
    std::fflush(stdout);
    QObject::connect(&emu, &emulator::ServiceEmulator::requestReceived, [](const QString &path) {
        std::fprintf(stderr, "request %s\n", path.toUtf8().constData());
    });
    return app.exec();
}
