#pragma once
// Internal: reading and writing the ZIP package of a workbook.
#include "platform/xlsx/xlsxdocument.h"

class QIODevice;

namespace Xlsx {
namespace detail {

class PackageReader
{
public:
    // Fills doc (which is empty) from the package on device; on failure sets doc's error.
    static bool read(Document &doc, QIODevice *device);
};

class PackageWriter
{
public:
    // Writes doc as a package to device (opened or not); false with text on failure.
    static bool write(const Document &doc, QIODevice *device, QString *error);
};

// Text as the file format stores it: characters XML cannot hold become _xHHHH_, and a
// literal "_xHHHH_" is protected as "_x005F_xHHHH_"; decodeEscapes reverses it.
QString encodeEscapes(const QString &text);
QString decodeEscapes(const QString &text);

} // namespace detail
} // namespace Xlsx
