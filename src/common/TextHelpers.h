#pragma once
// Text and number helpers shared by the whole program: grouped numbers, file sizes,
// link-text escaping, JavaScript string escaping, hashes, version comparison, the
// share-class label of titles, region of an address and the holding-cost estimate.
// Texts that are no number count as 0; none of these functions reports an error.
#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct QCOM_RegionItem;

// value as a number with the default locale's group separators and the given decimals;
// decimals 0 keeps the decimals value already has ("1234567.891" -> "1,234,567.891").
QString formatThousands(const QString &value, int decimals = 0);
// "512.00 B", "1.50 KB", "3.00 GB" (a size of exactly 1024 keeps the smaller unit).
QString formatFileSize(qint64 bytes);
// value as an int, padded on the left with "0" to at least width characters.
QString zeroPadNumber(const QString &value, int width);
// Full-width ASCII forms and the ideographic space become their half-width forms.
QString toHalfWidth(const QString &text);
// Whether text holds at least one CJK ideograph (U+4E00..U+9FA5).
bool containsChinese(const QString &text);

// Escapes a name for a table link so that it can travel inside a ";"-joined link parameter
// and come back unchanged: every ASCII character other than letters, digits, "-" and "_"
// becomes "%" and two hex digits; other characters are kept. decodeLinkText(encodeLinkText(t))
// == t for every t.
QString encodeLinkText(const QString &text);
QString decodeLinkText(const QString &text);

// Escapes a text for a JavaScript string literal (single- or double-quoted). Control
// characters and the line separators U+2028/U+2029 are escaped too, so names from files
// or the service can never end a literal or a script line early.
QString escapeJsString(const QString &text);

// A name from a file, a page or the service made fit to stand in a file name: the characters a
// file name may not hold on any system the files travel to (\ / : * ? " < > |) and control
// characters become "_", so that the name never leads into another folder.
QString fileNameText(QString name);

// Lower-case hex digest of text's UTF-8 bytes.
QString getHashHex(const QString &text, QCryptographicHash::Algorithm algorithm = QCryptographicHash::Md5);

// Dotted version comparison: 1 when a is newer, -1 when b is newer, 0 when equal.
// A part that is no number counts as 0 ("V2.1" < "2.1").
int compareVersion(const QString &a, const QString &b);

// "【A股】", "【B股】" or "【AB股合并】" for a company with A and B shares, by the current
// stock code; empty for a company with one share class.
QString getMarketLabel();

// "1" 申万一级, "2" 申万二级, "3" 证监会一级, "4" 证监会二级; other codes give "".
QString getIndustryStandardName(const QString &code);

// Region of an address: the province alias of the first entry whose prefix equals the
// address's first two characters; "其它" when none matches or the address is shorter
// than two characters; "境外" when the address holds no Chinese character.
QString getRegionName(const QList<QCOM_RegionItem *> &regions, const QString &address);
// getRegionName for the many addresses of one list: the first entry of each prefix by hash.
class RegionFinder
{
public:
    explicit RegionFinder(const QList<QCOM_RegionItem *> &regions);
    QString regionOf(const QString &address) const;

private:
    QHash<uint, QString> m_provinceByPrefix;
};

// Average holding cost at date, when every change of the holding was bought or sold at
// that day's price. Each row holds (date, holding, price), oldest first. "0.00" when no
// row has the date or the holding on it is "0".
QString calcHoldingCost(const QList<QStringList> &rows, const QString &date);

// The count line under a paged table: "显示至" + shown + "条 / 共" + total + "条".
QString shownCountText(int shown, int total);
