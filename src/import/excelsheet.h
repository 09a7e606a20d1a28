#pragma once
// The rows of a register sheet as the Excel converters read them: rows and columns counted
// from 0, the first row and the first column of the sheet's used range. A converter reads the
// rows top to bottom (the first rows of the sheet and its header row it may read again at any
// time, and the row after the one it is at); what it has passed need not be held, so a sheet
// can be read as a stream (a register of a million rows) or from rows in memory.
#include "import/rowtext.h"

#include <QList>
#include <QVariant>

#include <vector>

class ExcelSheet
{
public:
    virtual ~ExcelSheet() = default;

    // Whether row r exists; reads on to it.
    virtual bool has(int r) = 0;
    // The value of cell c of row r (text, number, date or bool); invalid where there is none.
    virtual QVariant cell(int r, int c) = 0;
    // The columns row r holds, from the first to its last cell (0 for a row without cells).
    virtual int width(int r) = 0;
    // The number of rows: reads to the end of the sheet.
    virtual int size() = 0;
    // What a stored text is like: enough for a conversion to tell whether it gives the text
    // back as it is.
    enum TextTrait : quint8 {
        Trimmed = 1,     // no white space at either end
        NoDashRun = 2,   // no "----"
        NoLineBreak = 4, // no '\n'
        NoComma = 8      // no ','
    };
    static quint8 traitsOf(const QString &text)
    {
        quint8 traits = 0;
        if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
            traits |= Trimmed;
        if (!text.contains(QLatin1String("----")))
            traits |= NoDashRun;
        if (!text.contains(QLatin1Char('\n')))
            traits |= NoLineBreak;
        if (!text.contains(QLatin1Char(',')))
            traits |= NoComma;
        return traits;
    }
    // The text a cell holds as stored with the sheet, and its traits: a field may share it
    // when its conversion gives it back as it is. Null where there is none.
    virtual const RowText *storedText(int, int, quint8 *) { return nullptr; }
    // The converter will read row r again (the header row).
    virtual void keep(int) {}
    // Whether the sheet has been read to its end without a fault; asked before anything is
    // asked or stored (a sheet in memory has been). Once it has, the conversion reads no more
    // cells: what the sheet held for it goes, and the rows keep what they share.
    virtual bool readWhole() { return true; }

    // Where the texts the conversions make are kept.
    RowTextBlocks &blocks() { return m_blocks; }

    // A text a conversion made of a cell of column c for a row that holds its fields as
    // QStrings: one equal to the text made of the column in the row read before shares that
    // text. The security, the register date and the holder categories stand on every row of a
    // register; they are held once however many holders there are, as the dBASE reading holds
    // them.
    void shareWithRowAbove(QString &text, int c)
    {
        if (c < 0)
            return;
        if (size_t(c) >= m_above.size())
            m_above.resize(size_t(c) + 1);
        QString &above = m_above[size_t(c)];
        if (above == text)
            text = above;
        else
            above = text;
    }

private:
    RowTextBlocks m_blocks;
    std::vector<QString> m_above;
};

// Rows in memory, each a list of cell values; the columns a converter maps and searches reach
// no further than `columns`.
class ExcelSheetRows : public ExcelSheet
{
public:
    ExcelSheetRows(const QList<QVariantList> &rows, int columns) : m_rows(rows), m_columns(columns) {}
    bool has(int r) override { return r >= 0 && r < m_rows.size(); }
    QVariant cell(int r, int c) override
    {
        if (r < 0 || r >= m_rows.size() || c < 0 || c >= m_rows[r].size())
            return QVariant();
        return m_rows[r][c];
    }
    int width(int r) override { return has(r) ? qMin(m_columns, int(m_rows[r].size())) : 0; }
    int size() override { return m_rows.size(); }

private:
    const QList<QVariantList> &m_rows;
    int m_columns;
};
