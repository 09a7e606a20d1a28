/*
 * Looks up a stock's partner code and narrows full-width text.
 */
#include "servicehelpers.h"

#include "common/AppConfig.h"

namespace service {

QString specialRelationCode(const QString &code)
{
    // Without a configuration, or with fewer than two values listed, the code comes back
    // unchanged.
    if (g_appConfig) {
        const auto it = g_appConfig->specialCompanyMap.constFind(code);
        if (it != g_appConfig->specialCompanyMap.constEnd() && it.value().size() >= 2)
            return it.value().at(1);
    }
    return code;
}

QString halfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // U+FF01 to U+FF5E lie 0xFEE0 above ASCII: 0xFF21 (full-width A) becomes 0x41. The blank
        // 0x3000 is outside that row.
        const ushort u = c.unicode();
        if (u == 0x3000)
            c = QLatin1Char(' ');
        else if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(ushort(u - 0xFEE0));
    }
    return out;
}

} // namespace service
