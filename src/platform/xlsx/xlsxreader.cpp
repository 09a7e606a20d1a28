// Reading a workbook package: the ZIP directory, the relationships that lead to the
// workbook and its sheets, shared strings, styles (for date detection and round trips)
// and each worksheet, streamed cell by cell.
#include "platform/xlsx/xlsxpackage_p.h"
#include "platform/xlsx/xlsxpackagereader_p.h"

#include <quazip/quazipfileinfo.h>

#include <cmath>

namespace Xlsx {
namespace detail {

qint64 CappedPart::readData(char *data, qint64 maxSize)
{
    if (m_exceeded || m_failed || m_tokenTooLong)
        return -1;
    // The bytes up to the cap are handed out (a reader may find the part's fault in them
    // first); one byte beyond it ends the part.
    qint64 n = m_file->read(data, std::min(maxSize, m_cap - m_total + 1));
    if (n < 0) {
        m_failed = true;
        return -1;
    }
    if (m_total + n > m_cap) {
        m_exceeded = true;
        n = m_cap - m_total;
        if (n <= 0)
            return -1;
    }
    m_total += n;
    const void *lastMarkup = n > 0 ? memrchr(data, '<', size_t(n)) : nullptr;
    m_run = lastMarkup ? (data + n) - static_cast<const char *>(lastMarkup) : m_run + n;
    if (m_run > kMaxTokenBytes) {
        m_tokenTooLong = true;
        return -1;
    }
    return n;
}

namespace {

// Style tables no spreadsheet program writes longer (cell formats are refused beyond this).
constexpr int kMaxStyleEntries = 65536;
constexpr int kMaxNumberFormatLength = 1024;

int toIntBounded(const QStringRef &s, int fallback, int min, int max)
{
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    if (!ok || v < min || v > max)
        return fallback;
    return int(v);
}

bool isOn(const QStringRef &s)
{
    return s.isEmpty() ? false : (s == QLatin1String("1") || s == QLatin1String("true"));
}

// A boolean property element such as <b/> or <b val="0"/>.
bool flagElement(const QXmlStreamReader &xml)
{
    const QStringRef v = xml.attributes().value(QLatin1String("val"));
    return v.isNull() || isOn(v);
}

QColor parseColor(const QXmlStreamReader &xml)
{
    const QStringRef rgb = xml.attributes().value(QLatin1String("rgb"));
    if (rgb.size() == 8 || rgb.size() == 6) {
        bool ok = false;
        const uint v = rgb.toUInt(&ok, 16);
        if (ok)
            return QColor::fromRgb(QRgb(v | (rgb.size() == 6 ? 0xFF000000u : 0u)));
    }
    return QColor();
}

const char *const kBorderSides[] = {"left", "right", "top", "bottom"};

Format::BorderStyle borderStyleOf(const QStringRef &s)
{
    static const char *const names[] = {"none", "thin", "medium", "dashed", "dotted", "thick", "double",
                                        "hair", "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                                        "mediumDashDotDot", "slantDashDot"};
    for (int i = 0; i < 14; ++i)
        if (s == QLatin1String(names[i]))
            return Format::BorderStyle(i);
    return Format::BorderNone;
}

Format::FillPattern patternOf(const QStringRef &s)
{
    static const char *const names[] = {"none", "solid", "mediumGray", "darkGray", "lightGray",
                                        "darkHorizontal", "darkVertical", "darkDown", "darkUp", "darkGrid",
                                        "darkTrellis", "lightHorizontal", "lightVertical", "lightDown",
                                        "lightUp", "lightGrid", "lightTrellis", "gray125", "gray0625"};
    for (int i = 0; i < 19; ++i)
        if (s == QLatin1String(names[i]))
            return Format::FillPattern(i);
    return Format::PatternNone;
}

Format::HorizontalAlignment hAlignOf(const QStringRef &s)
{
    static const char *const names[] = {"general", "left", "center", "right", "fill", "justify",
                                        "centerContinuous", "distributed"};
    for (int i = 0; i < 8; ++i)
        if (s == QLatin1String(names[i]))
            return Format::HorizontalAlignment(i);
    return Format::AlignHGeneral;
}

Format::VerticalAlignment vAlignOf(const QStringRef &s)
{
    static const char *const names[] = {"top", "center", "bottom", "justify", "distributed"};
    for (int i = 0; i < 5; ++i)
        if (s == QLatin1String(names[i]))
            return Format::VerticalAlignment(i);
    return Format::AlignBottom;
}

} // namespace

QString PackageReaderImpl::findEntry(const QString &name) const
{
    QString n = name;
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return m_entries.value(n.toLower());
}

bool PackageReaderImpl::checkXml(QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        return fail(Document::Error::BadContent,
                    QStringLiteral("%1: %2 (line %3)").arg(part, xml.errorString()).arg(xml.lineNumber()));
    return true;
}

template<typename F>
bool PackageReaderImpl::parsePart(const QString &name, F parse, qint64 cap)
{
    const QString entry = findEntry(name);
    if (entry.isEmpty())
        return fail(Document::Error::MissingPart, QStringLiteral("the package has no part %1").arg(name));
    if (cap < 0)
        cap = Document::maxPartSize();
    if (m_entryInfo.value(entry).size > cap)
        return fail(Document::Error::TooLarge, QStringLiteral("the part %1 is too large").arg(name));
    std::unique_ptr<PartStream> part = openPart(name, std::min(cap, std::max<qint64>(0, 4 * cap - m_totalRead)));
    if (!part)
        return false;
    part->capped.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&part->capped);
    m_depth = 0;
    const bool ok = parse(xml);
    if (part->capped.exceeded()) {
        ratioExceeded = part->ratioBound;
        return fail(Document::Error::TooLarge, QStringLiteral("the part %1 unpacks beyond the size limit").arg(name));
    }
    if (part->capped.tokenTooLong())
        return fail(Document::Error::TooLarge, QStringLiteral("the part %1 holds a text longer than any cell").arg(name));
    if (part->capped.failed() || part->file.getZipError() != UNZ_OK)
        return fail(Document::Error::NotAPackage, QStringLiteral("the part %1 is damaged").arg(name));
    if (!checkXml(xml, name) || !ok)
        return fail(Document::Error::BadContent, QStringLiteral("the part %1 cannot be read").arg(name));
    return closePart(*part, name);
}

std::unique_ptr<PartStream> PackageReaderImpl::openPart(const QString &name, qint64 cap)
{
    const QString entry = findEntry(name);
    if (entry.isEmpty()) {
        fail(Document::Error::MissingPart, QStringLiteral("the package has no part %1").arg(name));
        return nullptr;
    }
    if (!m_zip->setCurrentFile(entry)) {
        fail(Document::Error::NotAPackage, QStringLiteral("cannot find %1 in the archive").arg(name));
        return nullptr;
    }
    const EntryInfo info = m_entryInfo.value(entry);
    if (info.flags & 1) {
        encrypted = true;
        fail(Document::Error::NotAPackage, QStringLiteral("the part %1 is encrypted").arg(name));
        return nullptr;
    }
    if (info.method != 0 && info.method != Z_DEFLATED) {
        unsupportedMethod = true;
        fail(Document::Error::NotAPackage, QStringLiteral("the part %1 is packed with method %2").arg(name).arg(info.method));
        return nullptr;
    }
    // A part unpacks to its packed bytes at most maxRatio times over (the packed size is what
    // the archive holds, whatever the directory claims the part unpacks to).
    const qint64 packed = std::max<qint64>(1, std::min(info.packed, m_packageSize));
    const qint64 ratioCap = maxRatio > 0 ? std::max(maxRatio * packed, ratioFreeBytes) : -1;
    const bool ratioBound = ratioCap >= 0 && ratioCap < cap;
    std::unique_ptr<PartStream> part(new PartStream(m_zip.get(), ratioBound ? ratioCap : cap));
    part->ratioBound = ratioBound;
    if (!part->file.open(QIODevice::ReadOnly)) {
        fail(Document::Error::NotAPackage, QStringLiteral("cannot open %1 in the archive").arg(name));
        return nullptr;
    }
    return part;
}

bool PackageReaderImpl::closePart(PartStream &part, const QString &name)
{
    m_totalRead += part.capped.total();
    part.file.close();
    if (part.file.getZipError() != UNZ_OK)
        return fail(Document::Error::NotAPackage, QStringLiteral("the part %1 is damaged (checksum)").arg(name));
    return true;
}

bool PackageReaderImpl::next(QXmlStreamReader &xml, QXmlStreamReader::TokenType *token)
{
    const auto t = xml.readNext();
    if (token)
        *token = t;
    if (t == QXmlStreamReader::DTD) {
        declarationRefused = true;
        xml.raiseError(QStringLiteral("document type declarations are not accepted"));
        return false;
    }
    if (t == QXmlStreamReader::StartElement && ++m_depth > kMaxXmlDepth) {
        tooDeep = true;
        xml.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(kMaxXmlDepth));
        return false;
    }
    if (t == QXmlStreamReader::EndElement)
        --m_depth;
    return !xml.hasError();
}

bool PackageReaderImpl::skip(QXmlStreamReader &xml)
{
    const int level = m_depth;
    while (!xml.atEnd()) {
        if (!next(xml))
            return false;
        if (m_depth < level)
            return true;
    }
    return false;
}

QString PackageReaderImpl::resolve(const QString &baseDir, const QString &target)
{
    QString t = target;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    if (!t.startsWith(QLatin1Char('/')))
        parts = baseDir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &seg : t.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (seg == QLatin1String("."))
            continue;
        if (seg == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << seg;
    }
    return parts.join(QLatin1Char('/'));
}

QHash<QString, Relationship> PackageReaderImpl::readRelationships(const QString &partName, bool *ok, qint64 cap)
{
    QHash<QString, Relationship> rels;
    *ok = true;
    if (findEntry(partName).isEmpty())
        return rels;
    *ok = parsePart(partName, [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (!next(xml))
                return false;
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                const QXmlStreamAttributes a = xml.attributes();
                if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                    continue;
                rels.insert(a.value(QLatin1String("Id")).toString(),
                            {a.value(QLatin1String("Type")).toString(), a.value(QLatin1String("Target")).toString()});
            }
        }
        return true;
    }, cap);
    return rels;
}

bool PackageReaderImpl::readWorkbook(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        if (!next(xml))
            return false;
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("workbookPr")) {
            m_book.date1904 = isOn(xml.attributes().value(QLatin1String("date1904")));
        } else if (name == QLatin1String("workbookView")) {
            m_activeTab = toIntBounded(xml.attributes().value(QLatin1String("activeTab")), 0, 0, 65535);
        } else if (name == QLatin1String("sheet")) {
            const QXmlStreamAttributes a = xml.attributes();
            QString rid;
            for (const QXmlStreamAttribute &attr : a)
                if (attr.name() == QLatin1String("id"))
                    rid = attr.value().toString();
            m_sheetEntries.append({a.value(QLatin1String("name")).toString(), rid});
            if (m_sheetEntries.size() > 10000) {
                xml.raiseError(QStringLiteral("too many sheets"));
                return false;
            }
        }
    }
    return true;
}

bool PackageReaderImpl::tooLarge(QXmlStreamReader &xml, const QString &text)
{
    fail(Document::Error::TooLarge, text);
    if (!xml.hasError())
        xml.raiseError(text);
    return false;
}

bool PackageReaderImpl::takeItem(QXmlStreamReader &xml)
{
    if (++m_items <= Document::maxCellCount())
        return true;
    return tooLarge(xml, QStringLiteral("the workbook holds more than %1 cells").arg(Document::maxCellCount()));
}

bool PackageReaderImpl::takeString(QXmlStreamReader &xml)
{
    if (++m_strings <= Document::maxCellCount())
        return true;
    return tooLarge(xml, QStringLiteral("the workbook holds more than %1 shared strings").arg(Document::maxCellCount()));
}

bool PackageReaderImpl::readText(QXmlStreamReader &xml, QString *out, bool childIsError)
{
    out->clear();
    int depth = 1;
    while (!xml.atEnd()) {
        QXmlStreamReader::TokenType token;
        if (!next(xml, &token))
            return false;
        switch (token) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (depth > 1)
                break;
            if (out->size() + xml.text().size() > kMaxCellText)
                return tooLarge(xml, QStringLiteral("a text longer than any cell holds"));
            out->append(xml.text());
            break;
        case QXmlStreamReader::StartElement:
            if (childIsError) {
                xml.raiseError(QStringLiteral("Expected character data."));
                return false;
            }
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (--depth == 0)
                return true;
            break;
        default: break;
        }
    }
    return false;
}

// The text of an <si> or <is> element: plain <t>, or rich-text runs <r><t>; phonetic
// runs (<rPh>) are not part of the text.
QString PackageReaderImpl::readRichText(QXmlStreamReader &xml)
{
    QString text;
    QString piece;
    int depth = 1;
    bool inPhonetic = false;
    int phoneticDepth = 0;
    while (!xml.atEnd() && depth > 0) {
        QXmlStreamReader::TokenType token;
        if (!next(xml, &token))
            return QString();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == QLatin1String("rPh")) {
                inPhonetic = true;
                phoneticDepth = depth;
            } else if (xml.name() == QLatin1String("t") && !inPhonetic) {
                if (!readText(xml, &piece, true))
                    return QString();
                if (text.size() + piece.size() > kMaxCellText) {
                    tooLarge(xml, QStringLiteral("a text longer than any cell holds"));
                    return QString();
                }
                text += piece;
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (inPhonetic && depth == phoneticDepth)
                inPhonetic = false;
            --depth;
        }
    }
    if (text.contains(QLatin1String("_x")))
        return decodeEscapes(text);
    return text;
}

bool PackageReaderImpl::readSharedStrings(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        if (!next(xml))
            return false;
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            if (!takeString(xml))
                return false;
            const QString text = readRichText(xml);
            if (xml.hasError())
                return false;
            m_book.strings.appendRaw(text);
        }
    }
    return true;
}

bool PackageReaderImpl::readStyles(QXmlStreamReader &xml)
{
    QHash<int, QString> numFmts;
    struct Font
    {
        QString name;
        double size = 0;
        bool bold = false, italic = false, underline = false, strike = false;
        QColor color;
    };
    struct Fill
    {
        Format::FillPattern pattern = Format::PatternNone;
        QColor fg, bg;
    };
    struct Border
    {
        Format::BorderStyle style[4] = {Format::BorderNone, Format::BorderNone, Format::BorderNone, Format::BorderNone};
        QColor color[4];
    };
    QVector<Font> fonts;
    QVector<Fill> fills;
    QVector<Border> borders;
    QVector<Format> xfs;

    enum Section { None, Fonts, Fills, Borders, CellXfs, Other };
    Section section = None;
    int borderSide = -1;
    bool inFgColor = false;
    Q_UNUSED(inFgColor)
    while (!xml.atEnd()) {
        QXmlStreamReader::TokenType token;
        if (!next(xml, &token))
            return false;
        if (token == QXmlStreamReader::EndElement) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("fonts") || name == QLatin1String("fills") || name == QLatin1String("borders")
                || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs")
                || name == QLatin1String("dxfs"))
                section = None;
            else if (section == Borders && borderSide >= 0 && name == QLatin1String(kBorderSides[borderSide]))
                borderSide = -1;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == QLatin1String("numFmt")) {
            const int id = toIntBounded(a.value(QLatin1String("numFmtId")), -1, 0, 100000);
            const QStringRef code = a.value(QLatin1String("formatCode"));
            if (id >= 0 && code.size() <= kMaxNumberFormatLength)
                numFmts.insert(id, code.toString());
        } else if (name == QLatin1String("fonts")) {
            section = Fonts;
        } else if (name == QLatin1String("fills")) {
            section = Fills;
        } else if (name == QLatin1String("borders")) {
            section = Borders;
        } else if (name == QLatin1String("cellXfs")) {
            section = CellXfs;
        } else if (name == QLatin1String("cellStyleXfs") || name == QLatin1String("dxfs")) {
            section = Other;
        } else if ((name == QLatin1String("font") && section == Fonts && fonts.size() >= kMaxStyleEntries)
                   || (name == QLatin1String("fill") && section == Fills && fills.size() >= kMaxStyleEntries)
                   || (name == QLatin1String("border") && section == Borders && borders.size() >= kMaxStyleEntries)) {
            xml.raiseError(QStringLiteral("too many style entries"));
            return false;
        } else if (section == Fonts) {
            if (name == QLatin1String("font"))
                fonts.append(Font());
            else if (fonts.isEmpty())
                continue;
            else if (name == QLatin1String("name"))
                fonts.last().name = a.value(QLatin1String("val")).toString();
            else if (name == QLatin1String("sz")) {
                const double sz = a.value(QLatin1String("val")).toDouble();
                fonts.last().size = (sz > 0 && sz < 410) ? sz : 0;
            } else if (name == QLatin1String("b"))
                fonts.last().bold = flagElement(xml);
            else if (name == QLatin1String("i"))
                fonts.last().italic = flagElement(xml);
            else if (name == QLatin1String("strike"))
                fonts.last().strike = flagElement(xml);
            else if (name == QLatin1String("u"))
                fonts.last().underline = a.value(QLatin1String("val")) != QLatin1String("none");
            else if (name == QLatin1String("color"))
                fonts.last().color = parseColor(xml);
        } else if (section == Fills) {
            if (name == QLatin1String("fill"))
                fills.append(Fill());
            else if (fills.isEmpty())
                continue;
            else if (name == QLatin1String("patternFill"))
                fills.last().pattern = patternOf(a.value(QLatin1String("patternType")));
            else if (name == QLatin1String("fgColor"))
                fills.last().fg = parseColor(xml);
            else if (name == QLatin1String("bgColor"))
                fills.last().bg = parseColor(xml);
        } else if (section == Borders) {
            if (name == QLatin1String("border")) {
                borders.append(Border());
                borderSide = -1;
            } else if (borders.isEmpty()) {
                continue;
            } else if (name == QLatin1String("color")) {
                if (borderSide >= 0)
                    borders.last().color[borderSide] = parseColor(xml);
            } else {
                for (int s = 0; s < 4; ++s) {
                    if (name == QLatin1String(kBorderSides[s])) {
                        borderSide = s;
                        borders.last().style[s] = borderStyleOf(a.value(QLatin1String("style")));
                    }
                }
            }
        } else if (section == CellXfs) {
            if (name == QLatin1String("xf")) {
                if (xfs.size() >= kMaxStyleEntries) {
                    xml.raiseError(QStringLiteral("too many cell formats"));
                    return false;
                }
                Format f;
                const int numFmtId = toIntBounded(a.value(QLatin1String("numFmtId")), 0, 0, 100000);
                if (numFmts.contains(numFmtId))
                    f.setNumberFormat(numFmts.value(numFmtId));
                else if (numFmtId > 0)
                    f.setNumberFormatIndex(numFmtId);
                const int fontId = toIntBounded(a.value(QLatin1String("fontId")), -1, 0, 1 << 20);
                // Font 0 is the workbook's default look; only others are carried over.
                if (fontId > 0 && fontId < fonts.size()) {
                    const Font &fo = fonts.at(fontId);
                    f.setFontName(fo.name);
                    f.setFontSize(fo.size);
                    f.setFontBold(fo.bold);
                    f.setFontItalic(fo.italic);
                    f.setFontUnderline(fo.underline);
                    f.setFontStrikeOut(fo.strike);
                    f.setFontColor(fo.color);
                }
                const int fillId = toIntBounded(a.value(QLatin1String("fillId")), -1, 0, 1 << 20);
                if (fillId >= 2 && fillId < fills.size()) {
                    const Fill &fi = fills.at(fillId);
                    f.setFillPattern(fi.pattern);
                    if (fi.pattern == Format::PatternSolid) {
                        f.setPatternBackgroundColor(fi.fg.isValid() ? fi.fg : fi.bg);
                    } else {
                        f.setPatternForegroundColor(fi.fg);
                        f.setPatternBackgroundColor(fi.bg);
                    }
                    f.setFillPattern(fi.pattern);
                }
                const int borderId = toIntBounded(a.value(QLatin1String("borderId")), -1, 0, 1 << 20);
                if (borderId > 0 && borderId < borders.size()) {
                    const Border &b = borders.at(borderId);
                    f.setLeftBorderStyle(b.style[0]);
                    f.setRightBorderStyle(b.style[1]);
                    f.setTopBorderStyle(b.style[2]);
                    f.setBottomBorderStyle(b.style[3]);
                    f.setLeftBorderColor(b.color[0]);
                    f.setRightBorderColor(b.color[1]);
                    f.setTopBorderColor(b.color[2]);
                    f.setBottomBorderColor(b.color[3]);
                }
                xfs.append(f);
            } else if (name == QLatin1String("alignment") && !xfs.isEmpty()) {
                Format &f = xfs.last();
                if (a.hasAttribute(QLatin1String("horizontal")))
                    f.setHorizontalAlignment(hAlignOf(a.value(QLatin1String("horizontal"))));
                if (a.hasAttribute(QLatin1String("vertical")))
                    f.setVerticalAlignment(vAlignOf(a.value(QLatin1String("vertical"))));
                f.setTextWrap(isOn(a.value(QLatin1String("wrapText"))));
                f.setIndent(toIntBounded(a.value(QLatin1String("indent")), 0, 0, 250));
            }
        }
    }
    m_xfMap.clear();
    m_xfMap.reserve(xfs.size());
    for (const Format &f : qAsConst(xfs))
        m_xfMap.append(m_book.formats.add(f));
    return true;
}

namespace {

// A text of at most maxDigits decimal digits after an optional '-': its value, exactly as
// QString::toDouble gives it (the common case of a sheet's values, read without the general
// conversion).
bool plainWhole(const QString &text, int maxDigits, double *value)
{
    const int n = text.size();
    const QChar *p = text.constData();
    const int first = n > 0 && p[0] == QLatin1Char('-') ? 1 : 0;
    if (n - first < 1 || n - first > maxDigits)
        return false;
    qint64 v = 0;
    for (int i = first; i < n; ++i) {
        const ushort ch = p[i].unicode();
        if (ch < '0' || ch > '9')
            return false;
        v = v * 10 + (ch - '0');
    }
    *value = first ? -double(v) : double(v);
    return true;
}

} // namespace

PackageReaderImpl::Made PackageReaderImpl::makeCell(const CellSource &c, int sharedCount, CellData *d, QString *text, CellTextRole *role)
{
    const QString &t = c.type;
    const QString &vText = c.value;
    *role = CellTextRole::None;
    d->type = CellType::Blank;
    d->text = -1;
    d->number = 0;
    d->xf = (c.style >= 0 && c.style < m_xfMap.size()) ? m_xfMap.at(c.style) : 0;
    if (c.inlineString || t == QLatin1String("inlineStr")) {
        d->type = CellType::String;
        *text = c.inlineText;
        *role = CellTextRole::String;
    } else if (!c.hasValue) {
        if (d->xf == 0)
            return Made::Nothing;
    } else if (t == QLatin1String("s")) {
        double index = -1;
        bool ok = plainWhole(vText, 9, &index);
        const int idx = ok ? int(index) : vText.trimmed().toInt(&ok);
        if (!ok || idx < 0 || idx >= sharedCount)
            return Made::MissingString;
        d->type = CellType::String;
        d->text = idx;
    } else if (t == QLatin1String("str")) {
        d->type = CellType::String;
        *text = decodeEscapes(vText);
        *role = CellTextRole::String;
    } else if (t == QLatin1String("b")) {
        d->type = CellType::Boolean;
        d->number = vText.trimmed() == QLatin1String("1") || vText.trimmed() == QLatin1String("true") ? 1 : 0;
    } else if (t == QLatin1String("e")) {
        d->type = CellType::Error;
        *text = vText.left(64);
        *role = CellTextRole::Side;
    } else if (t == QLatin1String("d")) {
        // An ISO 8601 date stored as text: kept as a date serial with a date format.
        QDateTime dt = QDateTime::fromString(vText.trimmed(), Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(vText.trimmed(), Qt::ISODate), QTime(0, 0));
        if (!dt.isValid()) {
            d->type = CellType::String;
            *text = vText;
            *role = CellTextRole::String;
        } else {
            d->type = CellType::Number;
            d->number = toSerial(dt.date(), dt.time(), m_book.date1904);
            if (!m_book.formats.at(d->xf).isDateTimeFormat()) {
                Format f = m_book.formats.at(d->xf);
                f.setNumberFormat(QStringLiteral("yyyy-mm-dd hh:mm:ss"));
                d->xf = m_book.formats.add(f);
            }
        }
    } else if (plainWhole(vText, 15, &d->number)) {
        d->type = CellType::Number;
    } else {
        const QString v = (!vText.isEmpty() && (vText.at(0).isSpace() || vText.at(vText.size() - 1).isSpace()))
            ? vText.trimmed()
            : vText;
        bool ok = false;
        const double num = v.toDouble(&ok);
        if (!ok || !std::isfinite(num)) {
            // Not a number after all: keep what the file says as text.
            d->type = CellType::String;
            *text = vText;
            *role = CellTextRole::String;
        } else {
            d->type = CellType::Number;
            d->number = num;
            // Long whole numbers (account and ID numbers) keep their digits.
            int digits = 0;
            bool integral = !v.isEmpty();
            for (const QChar ch : v) {
                if (ch.isDigit())
                    ++digits;
                else if (ch != QLatin1Char('-') && ch != QLatin1Char('+'))
                    integral = false;
            }
            if (integral && digits > 15) {
                *text = v;
                *role = CellTextRole::Side;
            }
        }
    }
    return Made::Cell;
}

bool PackageReaderImpl::readSheet(QXmlStreamReader &xml, Worksheet *ws)
{
    const QLatin1String kRow("row"), kC("c"), kV("v"), kIs("is"), kR("r"), kS("s"), kT("t");
    int currentRow = 0;
    int lastColumn = 0;
    CellSource cell;
    QString text;
    while (!xml.atEnd()) {
        QXmlStreamReader::TokenType token;
        if (!next(xml, &token))
            return false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = xml.name();
        if (name == kC) {
            const QXmlStreamAttributes a = xml.attributes();
            int row = currentRow, column = lastColumn + 1;
            const QStringRef ref = a.value(kR);
            bool valid = true;
            if (!ref.isEmpty()) {
                valid = CellReference::parse(ref.constData(), ref.size(), &row, &column);
            } else if (row < 1 || column > kMaxColumns) {
                valid = false;
            }
            if (valid)
                lastColumn = column;
            cell.style = toIntBounded(a.value(kS), 0, 0, 1 << 20);
            cell.type = a.value(kT).toString();
            // Value: <v> text, an inline string <is>, a formula <f> (its cached <v> is used).
            cell.value.clear();
            cell.hasValue = false;
            cell.inlineString = false;
            cell.inlineText.clear();
            while (!xml.atEnd()) {
                QXmlStreamReader::TokenType tk;
                if (!next(xml, &tk))
                    return false;
                if (tk == QXmlStreamReader::EndElement && xml.name() == kC)
                    break;
                if (tk != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == kV) {
                    if (!readText(xml, &cell.value, false))
                        return false;
                    cell.hasValue = true;
                } else if (xml.name() == kIs) {
                    cell.inlineText = readRichText(xml);
                    cell.inlineString = true;
                } else if (!skip(xml)) { // a formula (its cached <v> is used), or anything else
                    return false;
                }
            }
            if (xml.hasError())
                return false;
            if (!valid)
                continue; // a reference outside the sheet is ignored
            CellData d;
            CellTextRole role;
            if (makeCell(cell, m_book.strings.size(), &d, &text, &role) != Made::Cell)
                continue; // nothing worth keeping, or a shared string that does not exist
            d.column = column;
            if (role == CellTextRole::String)
                d.text = m_book.strings.add(text);
            else if (role == CellTextRole::Side)
                d.text = ws->addSideText(text);
            if (!takeItem(xml))
                return false;
            *ws->findOrInsert(row, column) = d;
        } else if (name == kRow) {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringRef r = a.value(kR);
            currentRow = r.isEmpty() ? currentRow + 1 : toIntBounded(r, 0, 1, kMaxRows);
            if (currentRow > kMaxRows)
                currentRow = 0;
            lastColumn = 0;
            if (currentRow >= 1 && isOn(a.value(QLatin1String("customHeight")))) {
                const double ht = a.value(QLatin1String("ht")).toDouble();
                if (ht > 0 && ht <= 409) {
                    if (!takeItem(xml))
                        return false;
                    ws->m_rowHeights.insert(currentRow, ht);
                }
            }
        } else if (name == QLatin1String("col")) {
            const QXmlStreamAttributes a = xml.attributes();
            const int min = toIntBounded(a.value(QLatin1String("min")), 0, 1, kMaxColumns);
            const int max = toIntBounded(a.value(QLatin1String("max")), 0, 1, kMaxColumns);
            const double width = a.value(QLatin1String("width")).toDouble();
            // Whole-sheet defaults (min 1, max 16384) are not column settings worth holding.
            if (min >= 1 && max >= min && max - min < 1024 && width > 0 && width <= 255
                && isOn(a.value(QLatin1String("customWidth"))) && ws->m_columnSettingsRead < 4 * kMaxColumns) {
                ws->m_columnSettingsRead += max - min + 1;
                for (int c = min; c <= max; ++c)
                    ws->m_columnWidths.insert(c, width);
            }
        } else if (name == QLatin1String("mergeCell")) {
            // Overlapping merges (which no spreadsheet program accepts) are dropped.
            ws->addMerge(CellRange(xml.attributes().value(QLatin1String("ref")).toString()));
        }
    }
    return true;
}

bool PackageReaderImpl::openPackage(QIODevice *device)
{
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        return fail(Document::Error::FileNotFound, QStringLiteral("cannot open the workbook for reading"));
    if (device->isSequential())
        return fail(Document::Error::NotAPackage, QStringLiteral("a workbook must be read from a file or buffer"));
    m_packageSize = device->size();
    m_zip.reset(new QuaZip(device));
    m_zip->setAutoClose(false);
    if (!m_zip->open(QuaZip::mdUnzip))
        return fail(Document::Error::NotAPackage, QStringLiteral("the file is not a workbook (no ZIP archive)"));
    const QList<QuaZipFileInfo64> infos = m_zip->getFileInfoList64();
    if (m_zip->getZipError() != UNZ_OK)
        return fail(Document::Error::NotAPackage, QStringLiteral("the ZIP directory is damaged"));
    for (const QuaZipFileInfo64 &info : infos) {
        m_entries.insert(info.name.toLower(), info.name);
        m_entryInfo.insert(info.name, {qint64(info.uncompressedSize), qint64(info.compressedSize), info.method,
                                       info.flags});
    }
    return true;
}

bool PackageReaderImpl::readWorkbookParts(qint64 partCap)
{
    // The workbook part, found through the package relationships.
    bool ok = true;
    QString workbookPart;
    const QHash<QString, Relationship> rootRels = readRelationships(QStringLiteral("_rels/.rels"), &ok, partCap);
    if (!ok)
        return false;
    for (const Relationship &r : rootRels)
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = resolve(QString(), r.target);
    if (workbookPart.isEmpty() || findEntry(workbookPart).isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (findEntry(workbookPart).isEmpty())
        return fail(Document::Error::MissingPart, QStringLiteral("the package holds no workbook"));
    m_baseDir = workbookPart.contains(QLatin1Char('/')) ? workbookPart.left(workbookPart.lastIndexOf(QLatin1Char('/')))
                                                        : QString();
    const QString relsPart = (m_baseDir.isEmpty() ? QString() : m_baseDir + QLatin1Char('/')) + QStringLiteral("_rels/")
        + workbookPart.mid(workbookPart.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(".rels");

    if (!parsePart(workbookPart, [this](QXmlStreamReader &xml) { return readWorkbook(xml); }, partCap))
        return false;
    m_rels = readRelationships(relsPart, &ok, partCap);
    if (!ok)
        return false;

    QString stylesPart;
    for (const Relationship &r : qAsConst(m_rels)) {
        if (r.type.endsWith(QLatin1String("/sharedStrings")))
            m_sharedStringsPart = resolve(m_baseDir, r.target);
        else if (r.type.endsWith(QLatin1String("/styles")))
            stylesPart = resolve(m_baseDir, r.target);
    }
    if (stylesPart.isEmpty() && !findEntry(m_baseDir + QStringLiteral("/styles.xml")).isEmpty())
        stylesPart = m_baseDir + QStringLiteral("/styles.xml");
    if (m_sharedStringsPart.isEmpty() && !findEntry(m_baseDir + QStringLiteral("/sharedStrings.xml")).isEmpty())
        m_sharedStringsPart = m_baseDir + QStringLiteral("/sharedStrings.xml");

    return stylesPart.isEmpty() || findEntry(stylesPart).isEmpty()
        || parsePart(stylesPart, [this](QXmlStreamReader &xml) { return readStyles(xml); }, partCap);
}

bool PackageReaderImpl::currentSheetPart(QString *name, QString *part)
{
    int chosen = -1, first = -1;
    for (int i = 0; i < m_sheetEntries.size(); ++i) {
        const Relationship rel = m_rels.value(m_sheetEntries.at(i).rid);
        if (!rel.type.isEmpty() && !rel.type.endsWith(QLatin1String("/worksheet")))
            continue; // chart sheets and dialog sheets hold no cells
        if (first < 0)
            first = i;
        if (i == m_activeTab)
            chosen = i;
    }
    if (chosen < 0)
        chosen = first;
    if (chosen < 0)
        return fail(Document::Error::NoWorksheet, QStringLiteral("the workbook has no worksheet"));
    const SheetEntry &e = m_sheetEntries.at(chosen);
    const Relationship rel = m_rels.value(e.rid);
    *name = e.name;
    *part = rel.target.isEmpty() ? QString() : resolve(m_baseDir, rel.target);
    if (part->isEmpty())
        return fail(Document::Error::MissingPart, QStringLiteral("the sheet %1 has no part").arg(e.name));
    return true;
}

bool PackageReaderImpl::run(QIODevice *device)
{
    if (!openPackage(device) || !readWorkbookParts(-1))
        return false;
    if (!m_sharedStringsPart.isEmpty()) {
        // A workbook that names a shared-string part must have it: its text cells point there.
        if (!parsePart(m_sharedStringsPart, [this](QXmlStreamReader &xml) { return readSharedStrings(xml); }))
            return false;
    }

    int activeSheet = -1;
    for (int i = 0; i < m_sheetEntries.size(); ++i) {
        const SheetEntry &e = m_sheetEntries.at(i);
        const Relationship rel = m_rels.value(e.rid);
        if (!rel.type.isEmpty() && !rel.type.endsWith(QLatin1String("/worksheet")))
            continue; // chart sheets and dialog sheets hold no cells
        QString part = rel.target.isEmpty() ? QString() : resolve(m_baseDir, rel.target);
        if (part.isEmpty())
            return fail(Document::Error::MissingPart, QStringLiteral("the sheet %1 has no part").arg(e.name));
        QString name = e.name.isEmpty() ? m_doc->validSheetName(QString()) : e.name;
        if (m_doc->sheet(name))
            name = m_doc->validSheetName(name);
        Worksheet *ws = m_doc->appendSheet(name);
        if (!parsePart(part, [this, ws](QXmlStreamReader &xml) { return readSheet(xml, ws); }))
            return false;
        if (i == m_activeTab)
            activeSheet = m_doc->sheetCount() - 1;
    }
    if (m_doc->sheetCount() == 0)
        return fail(Document::Error::NoWorksheet, QStringLiteral("the workbook has no worksheet"));
    m_doc->m_current = activeSheet >= 0 ? activeSheet : 0;
    return true;
}

bool PackageReader::read(Document &doc, QIODevice *device)
{
    PackageReaderImpl impl(&doc, *doc.m_book);
    if (!impl.run(device)) {
        doc.fail(impl.error == Document::Error::None ? Document::Error::BadContent : impl.error, impl.errorText);
        return false;
    }
    return true;
}

QString decodeEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        if (text.at(i) == QLatin1Char('_') && i + 6 < n && text.at(i + 1) == QLatin1Char('x')
            && text.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const uint code = text.midRef(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(ushort(code));
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

} // namespace detail
} // namespace Xlsx
