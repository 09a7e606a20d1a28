#include "platform/xlsx/xlsxformat.h"

namespace Xlsx {

bool Format::isValid() const
{
    return *this != Format();
}

void Format::setPatternBackgroundColor(const QColor &c)
{
    m_fillBg = c;
    if (c.isValid() && m_pattern == PatternNone)
        m_pattern = PatternSolid;
}

void Format::setPatternForegroundColor(const QColor &c)
{
    m_fillFg = c;
    if (c.isValid() && m_pattern == PatternNone)
        m_pattern = PatternSolid;
}

void Format::setBorderStyle(BorderStyle s)
{
    for (auto &b : m_borderStyle)
        b = s;
}

void Format::setBorderColor(const QColor &c)
{
    for (auto &b : m_borderColor)
        b = c;
}

QString Format::numberFormat() const
{
    if (!m_numFmt.isEmpty())
        return m_numFmt;
    return m_numFmtId > 0 ? builtinCode(m_numFmtId) : QString();
}

bool Format::isDateTimeFormat() const
{
    if (!m_numFmt.isEmpty())
        return dateKindOfCode(m_numFmt) != NotDate;
    return m_numFmtId > 0 && dateKindOfBuiltin(m_numFmtId) != NotDate;
}

bool Format::operator==(const Format &o) const
{
    for (int i = 0; i < 4; ++i)
        if (m_borderStyle[i] != o.m_borderStyle[i] || m_borderColor[i] != o.m_borderColor[i])
            return false;
    return m_fontName == o.m_fontName && m_fontSize == o.m_fontSize && m_bold == o.m_bold && m_italic == o.m_italic
        && m_underline == o.m_underline && m_strike == o.m_strike && m_fontColor == o.m_fontColor
        && m_hAlign == o.m_hAlign && m_vAlign == o.m_vAlign && m_vAlignSet == o.m_vAlignSet && m_wrap == o.m_wrap
        && m_indent == o.m_indent && m_pattern == o.m_pattern && m_fillFg == o.m_fillFg && m_fillBg == o.m_fillBg
        && m_numFmt == o.m_numFmt && m_numFmtId == o.m_numFmtId;
}

namespace {
QByteArray colorKey(const QColor &c)
{
    return c.isValid() ? QByteArray::number(c.rgba(), 16) : QByteArray("-");
}
} // namespace

QByteArray Format::key() const
{
    QByteArray k;
    k.reserve(160);
    k += m_fontName.toUtf8();
    k += '|';
    k += QByteArray::number(m_fontSize, 'g', 6);
    k += m_bold ? "B" : "b";
    k += m_italic ? "I" : "i";
    k += m_underline ? "U" : "u";
    k += m_strike ? "S" : "s";
    k += colorKey(m_fontColor);
    k += '|';
    k += char('0' + m_hAlign);
    k += m_vAlignSet ? char('0' + m_vAlign) : '-';
    k += m_wrap ? "W" : "w";
    k += QByteArray::number(m_indent);
    k += '|';
    k += QByteArray::number(int(m_pattern));
    k += colorKey(m_fillFg);
    k += colorKey(m_fillBg);
    for (int i = 0; i < 4; ++i) {
        k += '|';
        k += QByteArray::number(int(m_borderStyle[i]));
        k += colorKey(m_borderColor[i]);
    }
    k += '|';
    k += QByteArray::number(m_numFmtId);
    k += ':';
    k += m_numFmt.toUtf8();
    return k;
}

QString Format::builtinCode(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?" "?/?" "?");
    case 14: return QStringLiteral("yyyy-mm-dd");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("yyyy-mm-dd h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: break;
    }
    // The Chinese built-ins 27-36 and 50-58 are dates; their codes depend on the locale.
    if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return QStringLiteral("yyyy-mm-dd");
    return QString();
}

Format::DateKind Format::dateKindOfBuiltin(int id)
{
    if (id == 14 || id == 15 || id == 16 || id == 17)
        return DateOnly;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return TimeOnly;
    if (id == 22)
        return DateAndTime;
    // East Asian built-ins: 27-31, 34-36 and 50-58 are dates, 32 and 33 times.
    if (id == 32 || id == 33)
        return TimeOnly;
    if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return DateOnly;
    return NotDate;
}

Format::DateKind Format::dateKindOfCode(const QString &code)
{
    // Only the first section decides; quoted texts, escaped characters, colours and
    // locale tags carry no date tokens.
    bool date = false, time = false, monthOrMinute = false;
    bool inQuote = false;
    const int n = code.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = code.at(i);
        if (inQuote) {
            if (ch == QLatin1Char('"'))
                inQuote = false;
            continue;
        }
        switch (ch.toLower().unicode()) {
        case '"': inQuote = true; break;
        case '\\':
        case '_':
        case '*': ++i; break;
        case ';': i = n; break;
        case '[': {
            const int close = code.indexOf(QLatin1Char(']'), i);
            if (close < 0) {
                i = n;
                break;
            }
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (!inner.isEmpty() && (inner.at(0) == QLatin1Char('h') || inner.at(0) == QLatin1Char('m')
                                     || inner.at(0) == QLatin1Char('s'))
                && inner.count(inner.at(0)) == inner.size())
                time = true; // elapsed time [h], [mm], [ss]
            i = close;
            break;
        }
        case 'e':
            // "E+" / "E-" is a scientific exponent; a lone e is the era year.
            if (i + 1 < n && (code.at(i + 1) == QLatin1Char('+') || code.at(i + 1) == QLatin1Char('-')))
                ++i;
            else
                date = true;
            break;
        case 'y':
        case 'd':
            date = true;
            break;
        case 'h':
        case 's':
            time = true;
            break;
        case 'm':
            monthOrMinute = true;
            break;
        case 'g':
            // "General" is no date; the era letters g, gg, ggg are.
            if (code.mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
                i += 6;
            else
                date = true;
            break;
        case 'a':
            // AM/PM and A/P mark a time.
            if (code.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                time = true;
                i += 4;
            } else if (code.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
                time = true;
                i += 2;
            }
            break;
        default: break;
        }
    }
    if (monthOrMinute && !time)
        date = true; // "mmm-yy" or a lone month
    if (date && time)
        return DateAndTime;
    if (date)
        return DateOnly;
    if (time)
        return TimeOnly;
    return NotDate;
}

} // namespace Xlsx
