#pragma once
// The parts of a Word package held in memory, in their order in the archive. Reading
// validates the archive; writing gives every entry one fixed time stamp, so the same parts
// always give the same bytes.
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

namespace docx {

class Package
{
public:
    // Reads a package from its bytes; false with a reason when it is not a usable archive.
    bool read(const QByteArray &archive, QString *error);
    // The archive's bytes, or an empty array with a reason.
    QByteArray write(QString *error) const;

    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QByteArray part(const QString &name) const;
    // Replaces a part, or appends it when it is new.
    void setPart(const QString &name, const QByteArray &data);
    QStringList names() const;

private:
    int indexOf(const QString &name) const;
    QVector<QPair<QString, QByteArray>> m_parts;
};

// Writes bytes to a file atomically (atomicfile::write: a complete file or none); on failure
// the reason and the failing step's error number.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error, int *savedErrno = nullptr);

} // namespace docx
