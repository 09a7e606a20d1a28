#pragma once
// Per-user protection of small secrets kept on disk (proxy passwords, login tokens): the
// bytes are sealed with libsodium's secretbox under a random key kept in a per-user key file
// (mode 0600). Sealed form: 24-byte nonce followed by the authenticated ciphertext.
#include <QByteArray>
#include <QString>

namespace secrets {

// The key file; by default in the user's configuration folder
// ("~/.config/LumoAnalyze/secret.key"). Tests point it elsewhere.
QString keyFilePath();
void setKeyFilePath(const QString &path);

// Seals plain bytes; empty result (and *error) when no key can be had.
QByteArray protect(const QByteArray &plain, QString *error = nullptr);
// Opens sealed bytes; false when they were not sealed with this user's key or were altered.
bool unprotect(const QByteArray &sealed, QByteArray *plain);

// Text forms as the files keep them: lower-case hex of the sealed UTF-8 bytes.
QString protectToHex(const QString &text);
// Hex of sealed bytes back to the text; a value that does not open is taken as the hex form
// of the text's Latin-1 bytes (older files hold only that). Empty gives empty.
QString unprotectFromHex(const QString &hex);

} // namespace secrets
