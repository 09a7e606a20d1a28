#pragma once
// The update package the demo run offers: a newer version in the version check and a small
// ZIP package at the download address of the staged login.ini, so that the update can be
// tried from the offer through the download and the digest check to the installer's start.
#include <QByteArray>
#include <QString>

namespace emulator {

class ServiceEmulator;

// The package bytes: a stored (uncompressed) ZIP holding one installer file.
QByteArray demoUpdatePackage(const QString &installerName, const QByteArray &installer);

// Offers version `version` with the package; returns the package's lower-case SHA-256, the
// value the demo's login.ini carries as DOWNLOAD_SHA256.
QString offerDemoUpdate(ServiceEmulator &emu, const QString &version);

} // namespace emulator
