#pragma once
// Names of the entries of every ZIP archive the program writes: stored as UTF-8 bytes, and an
// entry whose name is not plain ASCII carries the UTF-8 flag of the ZIP format (general-purpose
// bit 11), without which other tools read the name in code page 437. Plain ASCII names read the
// same either way and keep the oldest header form. (QuaZip's own UTF-8 mode is fixed when the
// archive opens and flags every entry; the flag is therefore set per entry on minizip's handle.)
#include <QString>
#include <QTextCodec>
#include <quazip/quazip.h>
#include <quazip/zip.h>

namespace zipentrynames {

inline bool isPlainAscii(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Before zip.open(): names and comments are encoded in UTF-8.
inline void prepareArchive(QuaZip &zip)
{
    zip.setFileNameCodec(QTextCodec::codecForName("UTF-8"));
    zip.setCommentCodec(QTextCodec::codecForName("UTF-8"));
}

// After zip.open(), before each entry is opened: the flag for that entry's name.
inline void prepareEntry(QuaZip &zip, const QString &name)
{
    if (isPlainAscii(name))
        zipClearFlags(zip.getZipFile(), ZIP_ENCODING_UTF8);
    else
        zipSetFlags(zip.getZipFile(), ZIP_ENCODING_UTF8);
}

} // namespace zipentrynames
