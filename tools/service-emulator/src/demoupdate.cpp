#include "demoupdate.h"

#include "serviceemulator.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

#include <array>

namespace emulator {

namespace {

quint32 crc32(const QByteArray &data)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char b : data)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QByteArray demoUpdatePackage(const QString &installerName, const QByteArray &installer, quint32 mode)
{
    const QByteArray name = installerName.toUtf8();
    const quint32 crc = crc32(installer);
    const quint16 dosTime = 0, dosDate = (2026 - 1980) << 9 | 12 << 5 | 1;
    QByteArray zip;
    // Local header, then the data.
    put32(zip, 0x04034b50);
    put16(zip, 20);
    put16(zip, 0x0800); // names in UTF-8
    put16(zip, 0);      // stored
    put16(zip, dosTime);
    put16(zip, dosDate);
    put32(zip, crc);
    put32(zip, quint32(installer.size()));
    put32(zip, quint32(installer.size()));
    put16(zip, quint16(name.size()));
    put16(zip, 0);
    zip += name;
    zip += installer;
    // Central directory.
    const quint32 directoryStart = quint32(zip.size());
    put32(zip, 0x02014b50);
    put16(zip, 0x0314); // made by Unix, version 2.0
    put16(zip, 20);
    put16(zip, 0x0800);
    put16(zip, 0);
    put16(zip, dosTime);
    put16(zip, dosDate);
    put32(zip, crc);
    put32(zip, quint32(installer.size()));
    put32(zip, quint32(installer.size()));
    put16(zip, quint16(name.size()));
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 0);
    put32(zip, mode << 16); // a regular file with its mode
    put32(zip, 0);                      // its local header's offset
    zip += name;
    const quint32 directorySize = quint32(zip.size()) - directoryStart;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, directorySize);
    put32(zip, directoryStart);
    put16(zip, 0);
    return zip;
}

QByteArray demoInstaller()
{
    return "#!/bin/sh\n"
           "# The demo's update installer: it shows that the package arrived intact and changes nothing.\n"
           "echo 'LumoAnalyze demo update: the package was downloaded and its SHA-256 matched; nothing is installed.'\n"
           "# A test names a file of its own in which the installer leaves proof that it ran.\n"
           "if [ -n \"$LUMO_DEMO_INSTALLER_MARKER\" ]; then echo started > \"$LUMO_DEMO_INSTALLER_MARKER\"; fi\n";
}

QString offerDemoUpdate(ServiceEmulator &emu, const QString &version)
{
    const QString installerName = QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe");
    const QByteArray installer = demoInstaller();
    const QByteArray package = demoUpdatePackage(installerName, installer);
    emu.setStaticFile(QStringLiteral("/anaylzeupdate/LumoAnaylze_Windows_UpdateInstaller.zip"), package);
    QJsonObject &versions = emu.fixture(QStringLiteral("versions"));
    QJsonArray list = versions.value(QStringLiteral("versions")).toArray();
    list.prepend(QJsonObject{{QStringLiteral("version"), version},
                             {QStringLiteral("updateContent"),
                              QStringLiteral("演示更新包：下载后按 login.ini 中的 SHA-256 校验，校验通过才启动安装程序（演示安装程序不更改任何文件）。")}});
    versions.insert(QStringLiteral("versions"), list);
    return QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
}

} // namespace emulator
