#pragma once
// What a register can be, whatever form it comes in: the bounds against which a file from
// outside is judged before its records are read into memory or an archive is unpacked.
#include <QtGlobal>

namespace registerbounds {

// The most records a register holds. A register lists every holder account of one security
// once, plus a few summary records; the largest holder counts any listed security has had stay
// below two million accounts. Three million leaves room for the largest register yet to come;
// a header that announces more (a damaged or made-up count) is refused before a record is read.
constexpr quint32 kMaxRecords = 3000000;

// The most bytes a record of a real register takes: the widest layout (the Shanghai t1 register,
// 31 fields of names, addresses, accounts and counts) stays below 512 bytes a record.
constexpr qint64 kMaxRecordBytes = 512;

// The largest register file: the most records in the widest layout, 3,000,000 x 512 bytes,
// about 1.5 GB (a workbook of a register is far smaller: a sheet holds 1,048,576 rows and is
// compressed). A dBASE table whose records take more, a sparse file of such a length included,
// and an archive entry that inflates to more are refused.
constexpr qint64 kMaxBytes = qint64(kMaxRecords) * kMaxRecordBytes;

// The most fields a record of a register holds: the widest layout (the Shanghai t1 register)
// has 31. The shared strings of a workbook register are the texts of its cells: no more of
// them than its records have fields, and no more characters than its records have bytes.
constexpr int kMaxFields = 32;
constexpr qint64 kMaxSharedStrings = qint64(kMaxRecords) * kMaxFields;
constexpr qint64 kMaxSharedCharacters = kMaxBytes;

// The largest whole number of shares a holding may state: 2^53, the largest up to which a
// double holds every whole number (the writers add some families' counts as doubles). No
// security has ever been issued in more than some 10^12 shares.
constexpr qint64 kMaxShareCount = qint64(1) << 53;

} // namespace registerbounds
