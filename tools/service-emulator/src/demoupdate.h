#pragma once
// The update package the demo run offers: a newer version in the version check and a small
// ZIP package at the download address of the staged login.ini, so that the update can be
// tried from the offer through the download and the digest check to the installer's start.
#include <QByteArray>
#include <QString>

namespace emulator {

class ServiceEmulator;

// The package bytes: a stored (uncompressed) ZIP holding one installer file, made on a
// Unix system with the given mode (rwxr-xr-x unless said otherwise).
QByteArray demoUpdatePackage(const QString &installerName, const QByteArray &installer, quint32 mode = 0100755);

// The demo's installer: a shell script that says the package arrived intact and changes
// nothing of the user's; when the environment names a file in LUMO_DEMO_INSTALLER_MARKER
// (a test's), it writes "started" there.
QByteArray demoInstaller();

// Offers version `version` with the package; returns the package's lower-case SHA-256, the
// value the demo's login.ini carries as DOWNLOAD_SHA256.
QString offerDemoUpdate(ServiceEmulator &emu, const QString &version);

} // namespace emulator
