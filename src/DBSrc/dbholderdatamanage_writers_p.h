#pragma once
// The register writers are one engine driven by a description per register layout: which rows
// are summary rows and what they carry, which fields make the holder's identity and details,
// and how a row becomes (or merges into) a holding row or a credit row. The family sources
// (_writers_sz, _writers_sh, _writers_credit) hold the descriptions; _writers runs them.
#include "dbholderdatamanage.h"
#include "import/registerrows.h"
#include "sqlitestatement.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace registerwriter {

// The register rows of a writer: a field of row `row` at position `pos`, and the release of a
// row the writer has done with (its texts emptied). A field is read as a text of its own: rows
// may hold their texts in a compact form of their own (RowText).
struct RowSource
{
    std::function<QString(int row, int pos)> read;
    std::function<void(int row)> release;
    QString operator()(int row, int pos) const { return read(row, pos); }
};
using FieldReader = RowSource;

// Field positions, and the values that come from no field.
enum Source : int {
    Empty = -1,    // the empty text
    Zero = -2,     // "0"
    ListPos = -3,  // the row's 1-based position in the list
    Unwritten = -4 // the column is not written (NULL in a new row)
};

// How a field's text is written into a new holding row.
enum class Form {
    AsIs,          // as the register gives it
    Integer,       // read as a 64-bit integer, written as one (no number: "0")
    Ratio2,        // read as a number, written with two decimals
    RatioShort,    // read as a number, written with at most six significant digits
    RatioOfTotal   // the count's share of the register's total shares, two decimals
};

// How a column of an existing holding row takes a further row of the same holder.
enum class Merge {
    Keep,              // stays as stored
    Join,              // accounts joined with "/" (an empty side adds nothing)
    Add,               // stored + row, in the family's arithmetic
    AddRatio2,         // stored + row, two decimals
    AddRatioShort,     // stored + row, at most six significant digits
    SameAsGeneral,     // the merged general holding count
    RatioOfTotal,      // the merged total's share of the register's total shares
    Replace            // the row's value
};

struct HoldingColumn
{
    int source;
    Form form;
    Merge merge;
};

// generalAccount, generalHoldingCount, creditAccount, creditHoldingCount, totalCount,
// totalRatio, currentRank
enum HoldingIndex { GeneralAccount, GeneralCount, CreditAccount, CreditCount, TotalCount, TotalRatio, Rank, HoldingColumns };

struct HoldingLayout
{
    std::array<HoldingColumn, HoldingColumns> columns;
    dbHolderDataManage::CountArithmetic arithmetic;
};

struct HolderFields
{
    int name;
    bool cleanName;          // Shenzhen names lose a leading "*#", "#*", "#" or "*"
    bool trimName;           // ... and are trimmed even without such a mark
    bool hashCertificate;    // Shanghai: MD5 of name "|" address; else the ID number
    int idNumber;
    int universalAccount;
    int address;
    int telephone;
    int postalCode;
    int category;
    dbHolderDataManage::HolderColumns columns;
};

// A summary member set from a field of a summary row.
struct Assign
{
    QString dbHolderDataManage::*member;
    int pos;
};

// A Shenzhen summary row, told by its row number.
struct SummaryRow
{
    const char *xh;
    int datePos;              // the field that carries the register date
    QVector<Assign> assigns;
    bool required;            // the register date lives here: a register without it is refused
};

enum class NaturalPersons { None, Integer, FloatingPoint };
enum class Extent { AllRows, AllButLast, TopNButLast, TopN };
enum class StoredLookup {
    None,
    TotalOrCapital,          // totalCount from the date's totals, else the share capital
    Accounts,                // totalAccountCount from the date's totals, else "0"
    CreditTotal,             // totalCount as TotalOrCapital
    CreditTotalAndAccounts   // the same, and totalAccountCount from the date's totals
};

struct CreditLayout
{
    int creditAccount;
    int securitiesCode;
    int securitiesName;
    int count;               // shares held in the credit account
    int ratio;               // the register's own ratio (NA), else Empty: worked out
    int generalCount;        // shares in the ordinary account, or Empty
    int rank;                // XH, or ListPos
    bool floatCounts;        // NA2: counts added as floating-point numbers
    bool keepGeneral;        // s5/t5: a merge leaves the general columns alone
    bool totalAsNumber;      // NA/NA2: totalCount bound as a number
};

struct WriterLayout
{
    const char *name;        // for the log: "dbHolderDataManage::makeDBDataFrom..."
    bool credit = false;
    bool merged = false;     // the merged import of ordinary and credit accounts (file type "HB")
    QStringList fileTypePatterns;
    int xhPos = Empty;       // position of XH when summary rows are told by it
    QVector<SummaryRow> summaryRows;
    NaturalPersons naturalPersons = NaturalPersons::None;
    bool reverseOrder = false;
    Extent extent = Extent::AllRows;
    QVector<Assign> closingRow;   // members taken from the last row
    StoredLookup lookup = StoredLookup::None;
    // Set by the writer on its copy of the layout when the register's own total (its summary
    // or closing row's) is no positive number: totalCount is then looked up as TotalOrCapital
    // does, and a register for which neither is there is refused.
    bool ownTotalMissing = false;
    HolderFields holder;
    HoldingLayout holding;
    CreditLayout creditRow;
};

// What a register row brings that depends on nothing stored, worked out before the row is
// written (dbholderdatamanage_writers.cpp works out the rows of the next stretch beside the
// writing of the present one).
struct PreparedRow
{
    bool summary = false; // a summary row, which is not written
    dbHolderDataManage::HolderDetail detail; // the identity with telephone, postal code and region
    dbHolderDataManage::IdentityKeys keys;   // of the identity
    QString category;
    dbHolderDataManage::HolderType type; // classifyHolderType's, for an identity not typed yet
    std::array<QString, HoldingColumns> raw, inserted; // holding columns (not of credit layouts)
    // The details as the holder statements bind them (dbHolderDataManage::BoundDetail), the ID
    // number as the holding row's text, then the inserted holding columns from kBoundHolding on.
    BoundValues bound;
    static constexpr int kBoundHoldingIdNumber = dbHolderDataManage::BoundDetails;
    static constexpr int kBoundHolding = kBoundHoldingIdNumber + 1;
};

// Field access to a list of register rows of any family.
template <typename Row>
FieldReader fieldsOf(const QList<Row *> &rows)
{
    RowSource source;
    source.read = [&rows](int row, int pos) -> QString { return static_cast<const Row *>(rows.at(row))->field(pos); };
    source.release = [&rows](int row) { *rows.at(row) = Row(); };
    return source;
}

// The Shenzhen and Shanghai kinds an ordinary import replaces.
const QStringList &szOrdinaryPatterns();
const QStringList &shOrdinaryPatterns();

} // namespace registerwriter
