#pragma once
// Reader of the dBASE tables in which the depository issues most registers.
//
// The whole file is validated before a single record is handed out: the header and the
// field descriptors must lie inside the file, the record length must equal the deletion
// flag plus the field lengths, and the records the header announces must fit into the
// file and into what a register can be (registerbounds.h). A file that fails any check is
// refused with a result code; no later access can then read outside the file. A file's records are read front to back in large blocks into
// one buffer that is used again for the next block (a table held in a byte array is read in
// place), and a field is decoded only when a caller asks for it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

// One field descriptor as the converters see it.
struct QCOM_DbfFieldInfo
{
    QString spare;      // not used; stays empty
    QString name;       // bytes before the first NUL, each taken as a Latin-1 character
    QString type;       // the type letter as a one-character text
    quint8 length = 0;  // field length in bytes
    quint8 decimals = 0;
    qint32 offset = 0;  // first byte inside a record; 1 for the first field
    char typeCode = 0;  // the raw type byte
};

class DbfReader
{
public:
    enum Result {
        Ok = 0,
        CannotOpen,          // the file cannot be opened or mapped
        HeaderTruncated,     // shorter than the 32-byte header
        HeaderBeyondFile,    // the header length points past the end of the file
        NoFieldTerminator,   // no 0x0D ends the descriptor area inside the header
        NoFields,            // the descriptor area holds no field
        RecordLengthMismatch,// record length differs from 1 + the sum of the field lengths
        RecordsBeyondFile,   // header + count x record length exceeds the file size
        BeyondAnyRegister,   // more records, or more bytes of records, than any register holds
        NotRegularFile,      // a FIFO, a device or a socket (or a link to one): never read
    };

    DbfReader() = default;
    ~DbfReader();
    DbfReader(const DbfReader &) = delete;
    DbfReader &operator=(const DbfReader &) = delete;

    // Opens and validates a file; it stays open until close() or the next open. Only a regular
    // file is opened (regularfile::openForReading): nothing else can make the open wait.
    Result open(const QString &path);
    // Validates a table held in memory (the bytes are kept by the reader).
    Result openData(const QByteArray &data);
    void close();
    bool isOpen() const { return m_data != nullptr; }

    // A short, stable English text for a result code (logs, tests).
    static QString resultText(Result result);

    quint32 recordCount() const { return m_recordCount; }
    quint16 headerLength() const { return m_headerLength; }
    quint16 recordLength() const { return m_recordLength; }
    const QVector<QCOM_DbfFieldInfo> &fields() const { return m_fields; }
    QStringList fieldNames() const;
    // Index of the first field of that exact name, or -1.
    int fieldIndex(const QString &name) const;

    // Record access; i must be below recordCount() (checked: out of range, or a record the
    // file no longer holds, reads as a deleted record with empty fields). The bytes of a
    // file's record stay valid until the next call that reaches another block of records.
    bool isDeleted(quint32 i) const;
    const char *record(quint32 i) const;
    // A reading position of its own over an open reader's records, for threads that read one
    // file side by side: each holds its own block of records (the reader's own one is not
    // touched). Valid while the reader stays open; the same checks as record() apply.
    class Cursor
    {
    public:
        explicit Cursor(const DbfReader &reader) : m_reader(reader) {}
        bool isDeleted(quint32 i);
        const char *record(quint32 i);

    private:
        const DbfReader &m_reader;
        struct Block
        {
            QByteArray bytes;
            quint32 first = 0, end = 0;
        } m_block;
        friend class DbfReader;
    };
    // Says that records first..end-1 have been read. A file's records are held one block at
    // a time anyway, so this costs nothing; it stays for callers that read in stretches.
    void releaseRecords(quint32 first, quint32 end) const;

    // The decoded, trimmed text of field f of record i (see decodeField).
    QString fieldValue(quint32 i, int f) const;

    // Decodes one field of a record of recordLength bytes:
    //   D  "yyyymmdd" -> "yyyy-mm-dd" (blank gives empty text)
    //   C  GB18030 text
    //   N/F the number with exactly `decimals` decimals, no grouping; blank or non-numeric 0
    //   L, M of length 10: the bytes as text; anything else: upper-case hexadecimal.
    // The result is trimmed. A field that does not lie inside the record gives empty text.
    static QString decodeField(const QCOM_DbfFieldInfo &field, const char *record, int recordLength);
    // The same decoding without building a QString, for the common cases. decodeFieldLatin1:
    // a text field of ASCII bytes, a number that needs no double; the characters lie in the
    // record or in buffer (at least 48 bytes). decodeFieldUtf16: a text field of GB18030
    // one- and two-byte sequences, in buffer (at least 256 units). Both give exactly what
    // decodeField gives, and false where only decodeField can decode the field.
    static bool decodeFieldLatin1(const QCOM_DbfFieldInfo &field, const char *record, int recordLength, char *buffer,
                                  const char **text, int *size);
    static bool decodeFieldUtf16(const QCOM_DbfFieldInfo &field, const char *record, int recordLength,
                                 char16_t *buffer, const char16_t **text, int *size);

private:
    Result validate();
    using Block = Cursor::Block;
    // Record i in `block` (read into it from the file when it lies outside it).
    const char *recordIn(Block &block, quint32 i) const;
    // Reads the block of records that holds record i; false when the file cannot give it.
    bool loadBlock(Block &block, quint32 i) const;

    QFile m_file;
    QByteArray m_owned;
    // The header (a file) or the whole table (a byte array); null when nothing is open.
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
    bool m_fromFile = false;
    // The block of a file's records in memory that record() reads from.
    mutable Block m_block;
    quint32 m_recordCount = 0;
    quint16 m_headerLength = 0;
    quint16 m_recordLength = 0;
    QVector<QCOM_DbfFieldInfo> m_fields;
};
