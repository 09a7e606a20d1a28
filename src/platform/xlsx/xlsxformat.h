#pragma once
// The look of a cell: font, fill, borders, alignment and number format. A plain value:
// copy it, change the copy. Two equal formats end up as one style in the saved file.
#include <QColor>
#include <QString>

namespace Xlsx {

class Format
{
public:
    enum HorizontalAlignment {
        AlignHGeneral,
        AlignLeft,
        AlignHCenter,
        AlignRight,
        AlignHFill,
        AlignHJustify,
        AlignHMerge,
        AlignHDistributed
    };
    enum VerticalAlignment { AlignTop, AlignVCenter, AlignBottom, AlignVJustify, AlignVDistributed };
    // The numbering is the file format's: 1 is thin.
    enum BorderStyle {
        BorderNone,
        BorderThin,
        BorderMedium,
        BorderDashed,
        BorderDotted,
        BorderThick,
        BorderDouble,
        BorderHair,
        BorderMediumDashed,
        BorderDashDot,
        BorderMediumDashDot,
        BorderDashDotDot,
        BorderMediumDashDotDot,
        BorderSlantDashDot
    };
    enum FillPattern {
        PatternNone,
        PatternSolid,
        PatternMediumGray,
        PatternDarkGray,
        PatternLightGray,
        PatternDarkHorizontal,
        PatternDarkVertical,
        PatternDarkDown,
        PatternDarkUp,
        PatternDarkGrid,
        PatternDarkTrellis,
        PatternLightHorizontal,
        PatternLightVertical,
        PatternLightDown,
        PatternLightUp,
        PatternLightGrid,
        PatternLightTrellis,
        PatternGray125,
        PatternGray0625
    };
    enum Side { Left, Right, Top, Bottom };

    Format() = default;

    // True when anything differs from the default look.
    bool isValid() const;

    // Font.
    void setFontName(const QString &name) { m_fontName = name; }
    QString fontName() const { return m_fontName; }
    void setFontSize(double points) { m_fontSize = points > 0 ? points : 0; }
    double fontSize() const { return m_fontSize; }
    void setFontBold(bool on) { m_bold = on; }
    bool fontBold() const { return m_bold; }
    void setFontItalic(bool on) { m_italic = on; }
    bool fontItalic() const { return m_italic; }
    void setFontUnderline(bool on) { m_underline = on; }
    bool fontUnderline() const { return m_underline; }
    void setFontStrikeOut(bool on) { m_strike = on; }
    bool fontStrikeOut() const { return m_strike; }
    void setFontColor(const QColor &c) { m_fontColor = c; }
    QColor fontColor() const { return m_fontColor; }

    // Alignment. setTextWarp keeps the spelling older callers know.
    void setHorizontalAlignment(HorizontalAlignment a) { m_hAlign = a; }
    HorizontalAlignment horizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(VerticalAlignment a) { m_vAlign = a; m_vAlignSet = true; }
    VerticalAlignment verticalAlignment() const { return m_vAlign; }
    void setTextWrap(bool on) { m_wrap = on; }
    void setTextWarp(bool on) { setTextWrap(on); }
    bool textWrap() const { return m_wrap; }
    void setIndent(int indent) { m_indent = qBound(0, indent, 250); }
    int indent() const { return m_indent; }

    // Fill. A background colour without a pattern means a solid fill.
    void setFillPattern(FillPattern p) { m_pattern = p; }
    FillPattern fillPattern() const { return m_pattern; }
    void setPatternBackgroundColor(const QColor &c);
    QColor patternBackgroundColor() const { return m_fillBg; }
    void setPatternForegroundColor(const QColor &c);
    QColor patternForegroundColor() const { return m_fillFg; }

    // Borders: the plain setters set all four sides.
    void setBorderStyle(BorderStyle s);
    void setBorderColor(const QColor &c);
    void setLeftBorderStyle(BorderStyle s) { m_borderStyle[Left] = s; }
    void setRightBorderStyle(BorderStyle s) { m_borderStyle[Right] = s; }
    void setTopBorderStyle(BorderStyle s) { m_borderStyle[Top] = s; }
    void setBottomBorderStyle(BorderStyle s) { m_borderStyle[Bottom] = s; }
    void setLeftBorderColor(const QColor &c) { m_borderColor[Left] = c; }
    void setRightBorderColor(const QColor &c) { m_borderColor[Right] = c; }
    void setTopBorderColor(const QColor &c) { m_borderColor[Top] = c; }
    void setBottomBorderColor(const QColor &c) { m_borderColor[Bottom] = c; }
    BorderStyle borderStyle(Side side) const { return m_borderStyle[side]; }
    QColor borderColor(Side side) const { return m_borderColor[side]; }

    // Number format: a format code ("#,##0", "yyyy-mm-dd") or one of the built-in ids.
    void setNumberFormat(const QString &code) { m_numFmt = code; m_numFmtId = -1; }
    void setNumberFormatIndex(int id) { m_numFmtId = id; m_numFmt.clear(); }
    QString numberFormat() const;
    int numberFormatIndex() const { return m_numFmtId; }
    bool hasNumberFormat() const { return m_numFmtId > 0 || !m_numFmt.isEmpty(); }
    bool isDateTimeFormat() const;

    bool operator==(const Format &o) const;
    bool operator!=(const Format &o) const { return !(*this == o); }
    // A text that is equal exactly for equal formats (used to share styles).
    QByteArray key() const;

    // What the number format shows: a date, a time of day, both, or no date at all.
    enum DateKind { NotDate, DateOnly, TimeOnly, DateAndTime };
    static DateKind dateKindOfCode(const QString &code);
    static DateKind dateKindOfBuiltin(int id);
    static QString builtinCode(int id);

private:
    QString m_fontName;
    double m_fontSize = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strike = false;
    QColor m_fontColor;
    HorizontalAlignment m_hAlign = AlignHGeneral;
    VerticalAlignment m_vAlign = AlignBottom;
    bool m_vAlignSet = false;
    bool m_wrap = false;
    int m_indent = 0;
    FillPattern m_pattern = PatternNone;
    QColor m_fillFg;
    QColor m_fillBg;
    BorderStyle m_borderStyle[4] = {BorderNone, BorderNone, BorderNone, BorderNone};
    QColor m_borderColor[4];
    QString m_numFmt;
    int m_numFmtId = -1;
};

} // namespace Xlsx
