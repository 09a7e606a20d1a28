/*
 * Formats, converts and compares the texts the program shows or passes on, and derives market
 * labels, address regions and holding costs. Most functions depend on their arguments alone;
 * getMarketLabel reads the global configuration. Link texts are encoded and decoded by a matching
 * pair. Regions can be found by scanning the list or through RegionFinder, which builds an index
 * once for many lookups; both use the same address rules.
 */
#include "TextHelpers.h"

#include "AppConfig.h"
#include "CommonItems.h"
#include "constants.h"

#include <QLocale>
#include <QRegularExpression>

QString formatThousands(const QString &value, int decimals)
{
    // Zero means "as many as the text has": "1234.50" is written with two decimals, "1234" with
    // none.
    if (decimals == 0) {
        const int dot = value.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            decimals = value.size() - dot - 1;
    }
    bool ok = false;
    double number = value.trimmed().toDouble(&ok);
    if (!ok)
        number = 0.0;
    // The L asks for the default locale's digit grouping. Text that is not a number is shown as
    // zero.
    return QStringLiteral("%L1").arg(number, 0, 'f', decimals, QLatin1Char(' '));
}

QString formatFileSize(qint64 bytes)
{
    static const char *const units[] = {"B", "KB", "MB", "GB"};
    double x = double(bytes);
    int unit = 0;
    // The comparison is strict, so exactly 1024 bytes stay in B, while 1536 become "1.50 KB". The
    // unit limit keeps the index inside the table; larger sizes stay in GB.
    while (x > 1024.0 && unit < 3) {
        x /= 1024.0;
        ++unit;
    }
    // Passing 0 keeps the two decimals just written, because formatThousands counts them in the
    // text.
    return formatThousands(QString::number(x, 'f', 2), 0) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString zeroPadNumber(const QString &value, int width)
{
    // "7" with width 3 gives "007". Longer numbers are not cut, and text that is not an integer
    // counts as 0.
    return QStringLiteral("%1").arg(value.trimmed().toInt(), width, 10, QLatin1Char('0'));
}

QString toHalfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        // The ideographic space lies outside the full-width block and needs its own case. The
        // block itself sits at a constant distance from ASCII: U+FF21 minus 0xFEE0 is 0x41, "A".
        if (u == 0x3000)
            c = QChar(0x20);
        else if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(ushort(u - 0xFEE0));
    }
    return out;
}

bool containsChinese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5)
            return true;
    }
    return false;
}

namespace {
// Characters from 0x80 up stay as they are, so whatever is escaped fits in two hex digits.
bool keptInLink(ushort u)
{
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
}
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
} // namespace

QString encodeLinkText(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (keptInLink(u)) {
            out += c;
        } else {
            // A blank becomes "%20". The percent sign is escaped too, as "%25", so decoding cannot
            // mistake it for the start of an escape.
            out += QLatin1Char('%');
            out += QLatin1Char(hex[(u >> 4) & 0xF]);
            out += QLatin1Char(hex[u & 0xF]);
        }
    }
    return out;
}

QString decodeLinkText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hex; otherwise the percent sign is copied and the scan
        // goes on with the next character.
        if (text.at(i) == QLatin1Char('%') && i + 2 < text.size() && hexValue(text.at(i + 1)) >= 0
            && hexValue(text.at(i + 2)) >= 0) {
            out += QChar(ushort(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2))));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += text.at(i); // not produced by encodeLinkText: kept as it is
        }
    }
    return out;
}

QString escapeJsString(const QString &text)
{
    // One pass over the source, so backslashes added here are not escaped again. The caller
    // supplies the surrounding quotes.
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\b': out += QLatin1String("\\b"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '&': out += QLatin1String("\\&"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        default:
            // U+2028 and U+2029 can count as line ends in JavaScript and would break a string
            // literal.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString fileNameText(QString name)
{
    // Each forbidden character becomes one underscore: "a/b:c" gives "a_b_c".
    static const QRegularExpression notInName(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]"));
    return name.replace(notInName, QStringLiteral("_"));
}

QString getHashHex(const QString &text, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), algorithm).toHex());
}

int compareVersion(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    const int common = qMin(pa.size(), pb.size());
    for (int i = 0; i < common; ++i) {
        // Parts compare as numbers, so "1.10" is above "1.9". A part that is not a number counts
        // as 0.
        const qlonglong x = pa.at(i).toLongLong();
        const qlonglong y = pb.at(i).toLongLong();
        if (x != y)
            return x > y ? 1 : -1;
    }
    // Extra parts decide only when above zero: "1.2" equals "1.2.0" but is below "1.2.1".
    for (int i = common; i < pa.size(); ++i)
        if (pa.at(i).toLongLong() > 0)
            return 1;
    for (int i = common; i < pb.size(); ++i)
        if (pb.at(i).toLongLong() > 0)
            return -1;
    return 0;
}

QString getMarketLabel()
{
    if (!g_appConfig || g_appConfig->shareStructure != SHARE_STRUCTURE_AB)
        return QString();
    if (g_appConfig->currentStockCode == g_appConfig->aShareCode)
        return QStringLiteral("【A股】");
    if (g_appConfig->currentStockCode == g_appConfig->bShareCode)
        return QStringLiteral("【B股】");
    // A current code that matches neither share stands for the merged view.
    return QStringLiteral("【AB股合并】");
}

QString getIndustryStandardName(const QString &code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("申万一级");
    if (code == QLatin1String("2"))
        return QStringLiteral("申万二级");
    if (code == QLatin1String("3"))
        return QStringLiteral("证监会一级");
    if (code == QLatin1String("4"))
        return QStringLiteral("证监会二级");
    return QString();
}

namespace {

// The region of an address whose first two characters are a and b: provinceOf(a, b).
template <typename ProvinceOf>
QString regionOfAddress(const QString &address, ProvinceOf provinceOf)
{
    if (address.size() < 2)
        return REGION_NAME_OTHER;
    // Looks at the whole address, so one Chinese character anywhere is enough to avoid the
    // overseas region.
    if (!containsChinese(address))
        return REGION_NAME_OVERSEAS;
    return provinceOf(address.at(0), address.at(1));
}

// Two characters as one key.
uint pairKey(QChar a, QChar b)
{
    // A QChar has 16 bits, so the halves cannot overlap and different pairs never share a key.
    return uint(a.unicode()) << 16 | b.unicode();
}

} // namespace

QString getRegionName(const QList<QCOM_RegionItem *> &regions, const QString &address)
{
    return regionOfAddress(address, [&regions](QChar a, QChar b) {
        for (const QCOM_RegionItem *region : regions) {
            // The first matching entry wins; null entries and prefixes of another length are
            // passed over.
            if (region && region->prefix.size() == 2 && region->prefix.at(0) == a && region->prefix.at(1) == b)
                return region->province;
        }
        return REGION_NAME_OTHER;
    });
}

RegionFinder::RegionFinder(const QList<QCOM_RegionItem *> &regions)
{
    for (const QCOM_RegionItem *region : regions) {
        if (region && region->prefix.size() == 2) {
            const uint key = pairKey(region->prefix.at(0), region->prefix.at(1));
            // Keeps the first entry of a repeated prefix, so that the finder agrees with
            // getRegionName.
            if (!m_provinceByPrefix.contains(key))
                m_provinceByPrefix.insert(key, region->province);
        }
    }
}

QString RegionFinder::regionOf(const QString &address) const
{
    return regionOfAddress(address, [this](QChar a, QChar b) {
        return m_provinceByPrefix.value(pairKey(a, b), REGION_NAME_OTHER);
    });
}

QString calcHoldingCost(const QList<QStringList> &rows, const QString &date)
{
    const QString none = QStringLiteral("0.00");
    // Rows hold date, share count and price. An unknown date ends here, before anything is summed.
    bool found = false;
    for (const QStringList &row : rows)
        found = found || (!row.isEmpty() && row.at(0) == date);
    if (!found)
        return none;
    double sum = 0.0;
    qint64 previous = 0;
    for (const QStringList &row : rows) {
        const QString countText = row.value(1);
        const qint64 count = countText.toLongLong();
        // Each change in the count is valued at its row's price, and a decrease subtracts. Counts
        // 100 and 150 at prices 10 and 12 give 1000 + 600; divided by 150 that is "10.67". The
        // rows must therefore come oldest first.
        sum += row.value(2).toDouble() * double(count - previous);
        if (row.value(0) == date) {
            // A count of zero, or one that cannot be read, has no cost per share and would be the
            // divisor below.
            if (countText == QLatin1String("0") || count == 0)
                return none;
            return QString::number(sum / double(count), 'f', 2);
        }
        // Set only after the row is valued, since the next change is measured from this count.
        previous = count;
    }
    return none;
}

QString shownCountText(int shown, int total)
{
    return QStringLiteral("显示至") + QString::number(shown) + QStringLiteral("条") + QStringLiteral(" / ") +
           QStringLiteral("共") + QString::number(total) + QStringLiteral("条");
}
