// The totals row of an imported register date, its file row, and the controlling holders of
// the date.
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_p.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QDate>

// The lookup is an exact, case-sensitive match of the file kind against a table built once, on the
// first call. The group it returns steers the other steps of the totals row:
// makeHoldingTotalInfoTableData stops early on None, and totalsColumns picks the columns and
// figures by it. A new register kind therefore needs an entry here before a date of that kind gets
// a totals row.
dbHolderDataManage::TotalsGroup dbHolderDataManage::totalsGroupOf(const QString &fileType)
{
    // The recognised kind texts ("CA/CB", "GA/GB2", ...) are stored when a register carries no
    // variant code; they belong to their family, so such a date still gets its totals row.
    static const QHash<QString, TotalsGroup> groups = {
        {QStringLiteral("CA"), TotalsGroup::OptionalOrganisation},
        {QStringLiteral("CB"), TotalsGroup::OptionalOrganisation},
        {QStringLiteral("CA/CB"), TotalsGroup::OptionalOrganisation},
        {QStringLiteral("CA/CB2"), TotalsGroup::OptionalOrganisation},
        {QStringLiteral("GA"), TotalsGroup::Full},
        {QStringLiteral("GB"), TotalsGroup::Full},
        {QStringLiteral("GA/GB"), TotalsGroup::Full},
        {QStringLiteral("GA/GB2"), TotalsGroup::Full},
        {QStringLiteral("MC"), TotalsGroup::Full},
        {QStringLiteral("HB"), TotalsGroup::Full},
        {QStringLiteral("t1"), TotalsGroup::Full},
        {QStringLiteral("t2"), TotalsGroup::Full},
        {QStringLiteral("t2_V1_EXCEL"), TotalsGroup::Full},
        {QStringLiteral("s1/s1c"), TotalsGroup::TotalsWithAccounts},
        {QStringLiteral("s10"), TotalsGroup::TotalsWithAccounts},
        {QStringLiteral("t3"), TotalsGroup::TotalsWithAccounts},
        {QStringLiteral("t3_V1_EXCEL"), TotalsGroup::TotalsWithAccounts},
        {QStringLiteral("s4"), TotalsGroup::TotalsOnly},
        {QStringLiteral("NA"), TotalsGroup::Credit},
        {QStringLiteral("s5"), TotalsGroup::Credit},
        {QStringLiteral("t5"), TotalsGroup::Credit},
    };
    // An unlisted kind, an empty one included, gives None, which the caller treats as success with
    // nothing to write, not as an error.
    return groups.value(fileType, TotalsGroup::None);
}

// Returns column names paired with value texts, in the order in which the caller builds its SQL
// and binds its values. The names go into the statement text unescaped, so they have to stay
// literals from this function and never come from register data. A new row gets the whole set of
// columns; a refresh names only those that this import may change, and a column left out keeps
// what the table holds.
QList<QPair<QString, QString>> dbHolderDataManage::totalsColumns(TotalsGroup group, bool newRow,
                                                                 const TotalsFigures &f)
{
    using Columns = QList<QPair<QString, QString>>;
    const QString zero = QStringLiteral("0");
    // Each ratio here is taken against the total of the date being imported, so a refresh with a
    // new total also changes the ratios of counts that did not change themselves.
    auto ratio = [&f](const QString &count) { return ratioText(count, f.totalCount); };
    // A kept count that is empty gives "0", not a ratio of nothing.
    auto keptRatio = [&](const QString &count) { return count.isEmpty() ? zero : ratio(count); };

    // For a new row each group gives the same columns, and figures the group does not supply are
    // written as "0". The row is thus complete from the start, and later refreshes can leave
    // columns out.
    if (newRow) {
        Columns c;
        const bool credit = group == TotalsGroup::Credit;
        if (group == TotalsGroup::OptionalOrganisation || group == TotalsGroup::Full) {
            // Only the optional-organisation kinds may come without the person and organisation
            // split. An empty count there becomes "0" and so does its ratio; for the Full group an
            // empty count is passed on as it is.
            const bool fillEmpty = group == TotalsGroup::OptionalOrganisation;
            auto count = [&](const QString &v) { return fillEmpty && v.isEmpty() ? zero : v; };
            auto countRatio = [&](const QString &v) { return fillEmpty && v.isEmpty() ? zero : ratio(v); };
            c << qMakePair(QStringLiteral("naturalPersonAccountCount"), count(f.naturalPersonAccountCount))
              << qMakePair(QStringLiteral("naturalPersonHoldingCount"), count(f.naturalPersonHoldingCount))
              << qMakePair(QStringLiteral("naturalPersonHoldingRatio"), countRatio(f.naturalPersonHoldingCount))
              << qMakePair(QStringLiteral("organizationAccountCount"), count(f.organizationAccountCount))
              << qMakePair(QStringLiteral("organizationHoldingCount"), count(f.organizationHoldingCount))
              << qMakePair(QStringLiteral("organizationHoldingRatio"), countRatio(f.organizationHoldingCount));
        } else {
            // Registers of the remaining groups have no person and organisation split, so all six
            // columns start at "0".
            for (const char *name : {"naturalPersonAccountCount", "naturalPersonHoldingCount", "naturalPersonHoldingRatio",
                                     "organizationAccountCount", "organizationHoldingCount", "organizationHoldingRatio"})
                c << qMakePair(QString::fromLatin1(name), zero);
        }
        const bool withAccounts = group == TotalsGroup::OptionalOrganisation || group == TotalsGroup::Full
            || group == TotalsGroup::TotalsWithAccounts;
        // Credit registers bring no account total, so theirs is "0"; the same goes for the large
        // holders' figures below. In turn, the credit counts and the exist flag are set only for a
        // credit register.
        c << qMakePair(QStringLiteral("totalAccountCount"), withAccounts ? f.totalAccountCount : zero)
          << qMakePair(QStringLiteral("totalCount"), f.totalCount)
          << qMakePair(QStringLiteral("creditAccountCount"), credit ? f.creditAccountCount : zero)
          << qMakePair(QStringLiteral("creditHoldingCount"), credit ? f.creditHoldingCount : zero)
          << qMakePair(QStringLiteral("creditHoldingRatio"), zero)
          << qMakePair(QStringLiteral("creditDataExistFlg"), credit ? QStringLiteral("1") : zero)
          << qMakePair(QStringLiteral("bigHoldersHoldingCount"), credit ? zero : f.bigHoldersHoldingCount)
          << qMakePair(QStringLiteral("bigHoldersHoldingRatio"), credit ? zero : ratio(f.bigHoldersHoldingCount))
          << qMakePair(QStringLiteral("controllingHolderHoldingCount"), zero)
          << qMakePair(QStringLiteral("controllingHolderHoldingRatio"), zero)
          << qMakePair(QStringLiteral("manageHoldingCount"), zero)
          << qMakePair(QStringLiteral("manageHoldingRatio"), zero);
        return c;
    }

    Columns c;
    // A credit register that refreshes a row touches only the credit columns and the total. The
    // person, organisation and large holder figures, which another register of the same date may
    // have written, stay as they are.
    if (group == TotalsGroup::Credit) {
        c << qMakePair(QStringLiteral("creditAccountCount"), f.creditAccountCount)
          << qMakePair(QStringLiteral("creditHoldingCount"), f.creditHoldingCount)
          << qMakePair(QStringLiteral("creditHoldingRatio"), ratio(f.creditHoldingCount))
          << qMakePair(QStringLiteral("creditDataExistFlg"), QStringLiteral("1"))
          << qMakePair(QStringLiteral("totalCount"), f.totalCount);
        return c;
    }
    // An optional-organisation register needs both organisation figures, because each is
    // subtracted from a total below. With one of them empty, all six split columns are left out
    // and the row keeps its earlier split.
    const bool organisation = group == TotalsGroup::Full
        || (group == TotalsGroup::OptionalOrganisation && !f.organizationHoldingCount.isEmpty()
            && !f.organizationAccountCount.isEmpty());
    if (organisation) {
        // The natural-person figures are worked out again from the totals.
        const QString npHolding = wholeNumberText(parseDecimalText(f.totalCount) - parseDecimalText(f.organizationHoldingCount));
        // Worked example: with a total of 1000 shares in 50 accounts, of which organisations hold
        // 400 shares in 5 accounts, the natural persons get 600 shares and 45 accounts. The
        // figures read from the register for natural persons are not used in a refresh, so both
        // parts add up to the totals.
        const QString npAccounts =
            wholeNumberText(parseDecimalText(f.totalAccountCount) - parseDecimalText(f.organizationAccountCount));
        c << qMakePair(QStringLiteral("naturalPersonAccountCount"), npAccounts)
          << qMakePair(QStringLiteral("naturalPersonHoldingCount"), npHolding)
          << qMakePair(QStringLiteral("naturalPersonHoldingRatio"), ratio(npHolding))
          << qMakePair(QStringLiteral("organizationAccountCount"), f.organizationAccountCount)
          << qMakePair(QStringLiteral("organizationHoldingCount"), f.organizationHoldingCount)
          << qMakePair(QStringLiteral("organizationHoldingRatio"), ratio(f.organizationHoldingCount));
    }
    // TotalsOnly kinds do not write an account total, so a refresh by one of them leaves the
    // stored one in place.
    if (group != TotalsGroup::TotalsOnly)
        c << qMakePair(QStringLiteral("totalAccountCount"), f.totalAccountCount);
    // The credit and managers' counts are not written here, only their ratios: the kept counts are
    // divided by the new total. A kept credit count of 100 is measured against 2000 after the
    // total goes from 1000 to 2000. The controlling holders' columns are not in the list;
    // setControllingHolder writes those.
    c << qMakePair(QStringLiteral("totalCount"), f.totalCount)
      << qMakePair(QStringLiteral("bigHoldersHoldingCount"), f.bigHoldersHoldingCount)
      << qMakePair(QStringLiteral("bigHoldersHoldingRatio"), ratio(f.bigHoldersHoldingCount))
      << qMakePair(QStringLiteral("creditHoldingRatio"), keptRatio(f.keptCreditHoldingCount))
      << qMakePair(QStringLiteral("manageHoldingRatio"), keptRatio(f.keptManageHoldingCount));
    return c;
}

// Works in three steps: sum the detail rows already stored for the date, read the counts an
// existing totals row keeps, then write the columns from totalsColumns. The detail rows must be in
// their tables before the call, since the sums come from there, while the register's own totals
// come from the members. It has to run before setControllingHolder, which joins and updates the
// row written here. False means that a statement failed.
bool dbHolderDataManage::makeHoldingTotalInfoTableData(const QString &stockCode)
{
    LOG_START("Param:%s", stockCode.toUtf8().constData());
    const QString kind = importInfo.fileType;
    const TotalsGroup group = totalsGroupOf(kind);
    if (group == TotalsGroup::None) {
        LOG_END("%s", "");
        return true; // kinds without totals ("s2d", "s2e") leave the table alone
    }

    // 1. Credit figures from the stored credit rows, or the large holders' sum.
    if (kind == QLatin1String("NA") || kind == QLatin1String("s5")) {
        // These two kinds are the ones totalsGroupOf places in the Credit group, so the credit
        // figures set here are the ones that totalsColumns writes for them.
        QSqlQuery q = prepare(QStringLiteral(
            "SELECT COUNT(*), SUM(CAST(creditHoldingCount AS INTEGER)) FROM creditDetailTable "
            "WHERE currentAnalyzeDate = ? AND stockCode = ?"));
        q.bindValue(0, registerDate);
        q.bindValue(1, stockCode);
        if (!exec(q) || !q.next())
            return false;
        creditAccountCount = q.value(0).toString();
        // SQL's SUM over no rows is NULL while COUNT is 0. The NULL becomes an empty text, so "no
        // rows" stays distinct from a sum of zero in the member.
        creditHoldingCount = q.value(1).isNull() ? QString() : q.value(1).toString();
    } else {
        QSqlQuery q = prepare(QStringLiteral(
            "SELECT SUM(CAST(totalCount AS INTEGER)) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?"));
        q.bindValue(0, registerDate);
        q.bindValue(1, stockCode);
        if (!exec(q) || !q.next())
            return false;
        // Here too a date without detail rows leaves the member empty; the assignment also
        // replaces any sum left in it by an earlier call.
        bigHoldersHoldingCount = q.value(0).isNull() ? QString() : q.value(0).toString();
    }

    // 2. An existing row of the date is refreshed, else a new row is inserted.
    QSqlQuery lookup = prepare(QStringLiteral(
        "SELECT creditHoldingCount, manageHoldingCount FROM holdingTotalInfoTable "
        "WHERE currentAnalyzeDate = ? AND stockCode = ?"));
    lookup.bindValue(0, registerDate);
    lookup.bindValue(1, stockCode);
    if (!exec(lookup))
        return false;
    // The result decides between UPDATE and INSERT and also which column list is built, so both
    // have to use this one value.
    const bool exists = lookup.next();
    TotalsFigures f;
    f.totalCount = totalCount;
    f.totalAccountCount = totalAccountCount;
    f.organizationHoldingCount = organizationHoldingCount;
    f.organizationAccountCount = organizationAccountCount;
    f.naturalPersonHoldingCount = naturalPersonHoldingCount;
    f.naturalPersonAccountCount = naturalPersonAccountCount;
    f.creditAccountCount = creditAccountCount;
    f.creditHoldingCount = creditHoldingCount;
    f.bigHoldersHoldingCount = bigHoldersHoldingCount;
    // The kept counts are filled only from an existing row. For a new row they stay empty, and
    // that branch of totalsColumns does not read them.
    if (exists) {
        f.keptCreditHoldingCount = lookup.value(0).toString();
        f.keptManageHoldingCount = lookup.value(1).toString();
    }
    // Both counts have been read into f by now, so the SELECT can be ended before the same table
    // is written.
    lookup.finish();

    const QList<QPair<QString, QString>> columns = totalsColumns(group, !exists, f);
    QString sql;
    QVariantList values;
    if (exists) {
        sql = QStringLiteral("UPDATE holdingTotalInfoTable SET stockName = ?");
        values << textOrEmpty(importInfo.stockName);
        // Names and values are appended in the same pass, so the nth placeholder belongs to the
        // nth value. The stock name comes before the columns and the two key values after them,
        // matching the order of the placeholders in the finished text.
        for (const auto &c : columns) {
            sql += QStringLiteral(", ") + c.first + QStringLiteral(" = ?");
            values << textOrEmpty(c.second);
        }
        sql += QStringLiteral(" WHERE currentAnalyzeDate = ? AND stockCode = ?");
        values << registerDate << stockCode;
    } else {
        sql = QStringLiteral("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, stockName");
        // The three marks stand for the date, the stock code and the stock name; each further
        // column adds one name, one mark and one value, so the three lists stay equally long.
        QString marks = QStringLiteral("?, ?, ?");
        values << registerDate.trimmed() << stockCode << textOrEmpty(importInfo.stockName);
        for (const auto &c : columns) {
            sql += QStringLiteral(", ") + c.first;
            marks += QStringLiteral(", ?");
            values << textOrEmpty(c.second);
        }
        sql += QStringLiteral(") VALUES (") + marks + QStringLiteral(")");
    }
    if (!execSql(sql, values))
        return false;
    LOG_END("%s", "");
    return true;
}

// The name built here is part of the key that makeAnalyzeFileTableData searches by. A change to
// the decoration makes a file imported again miss its earlier row and get a second one. For
// example, "a.dbf" with the label "x" on the A share of a company with both share kinds becomes
// "[A股] a.dbf [x]".
QString dbHolderDataManage::decoratedFileName(const QString &label) const
{
    QString prefix;
    // The share mark appears only when the company has both A and B shares and the current code
    // equals one of them; otherwise, or without a configuration, the prefix stays empty.
    if (g_appConfig && g_appConfig->shareStructure == SHARE_STRUCTURE_AB) {
        if (g_appConfig->currentStockCode == g_appConfig->aShareCode)
            prefix = QStringLiteral("[A股] ");
        else if (g_appConfig->currentStockCode == g_appConfig->bShareCode)
            prefix = QStringLiteral("[B股] ");
    }
    QString ending;
    // A label takes precedence over the kind: an "HB" file with a label gets the bracketed label
    // and not the merged mark.
    if (!label.isEmpty())
        ending = QStringLiteral(" [") + label + QStringLiteral("]");
    else if (importInfo.fileType == QLatin1String("HB"))
        ending = QStringLiteral("（合并）");
    return prefix + importInfo.fileName.trimmed() + ending;
}

// Keeps one row per date, decorated file name and stock code. Importing the same file again for
// the date refreshes its submitter, day, credit count and kind, while a different name adds a row,
// so one date can have several file rows.
bool dbHolderDataManage::makeAnalyzeFileTableData(const QString &stockCode, const QString &label)
{
    LOG_START("Param:%s,%s", stockCode.toUtf8().constData(), label.toUtf8().constData());
    // The credit rows are counted for the configured current stock, whereas the file row itself is
    // looked up and written under the stockCode argument.
    const QString currentStock = g_appConfig ? g_appConfig->currentStockCode : QString();
    QSqlQuery count = prepare(QStringLiteral(
        "SELECT COUNT(*) FROM creditDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?"));
    count.bindValue(0, registerDate);
    count.bindValue(1, currentStock);
    if (!exec(count) || !count.next())
        return false;
    const qint64 creditPeople = count.value(0).toLongLong();
    count.finish();

    const QString name = decoratedFileName(label);
    QSqlQuery find = prepare(QStringLiteral(
        "SELECT COUNT(*) FROM analyzeFileTable WHERE currentAnalyzeDate = ? AND analyzeFileName = ? AND stockCode = ?"));
    find.bindValue(0, registerDate);
    find.bindValue(1, name);
    find.bindValue(2, stockCode);
    if (!exec(find) || !find.next())
        return false;
    // Any count above zero means refresh, and the UPDATE then covers every row that has this key.
    const bool exists = find.value(0).toLongLong() > 0;
    find.finish();

    const QString submitter = importInfo.submitterName.trimmed();
    // The day is stored as text in year-month-day form, which sorts in date order as plain text.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    bool ok;
    if (exists) {
        ok = execSql(QStringLiteral("UPDATE analyzeFileTable SET submitterName = ?, submitTime = ?, creditPeopleCount = ?, "
                                    "fileType = ? WHERE currentAnalyzeDate = ? AND analyzeFileName = ? AND stockCode = ?"),
                     {textOrEmpty(submitter), today, creditPeople, textOrEmpty(importInfo.fileType), registerDate, name,
                      stockCode});
    } else {
        // The values follow the order of the column list, which differs from the UPDATE above,
        // where the key values come last.
        ok = execSql(QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, "
                                    "submitterName, submitTime, creditPeopleCount, fileType) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {registerDate.trimmed(), name, stockCode, textOrEmpty(submitter), today, creditPeople,
                      textOrEmpty(importInfo.fileType)});
    }
    // The end entry is logged only after a successful write; the earlier failures return before
    // reaching it.
    if (ok)
        LOG_END("%s", "");
    return ok;
}

// Marks are cleared first, then set by the first source that yields any: the date's own former
// marks, the previous date's holders, and last the 30 percent rule. The sum of the marked holdings
// then goes into the totals row. Both the detail rows and the totals row of the date must exist
// beforehand, since the last UPDATE adds no row and changes nothing when there is none.
bool dbHolderDataManage::setControllingHolder(const QString &stockCode)
{
    LOG_START("Param:%s", stockCode.toUtf8().constData());
    // The marked rows of a date are read through their own index (a date holds a handful of
    // them among a register's rows; the text column compares 1 as '1').
    // 1. The date's earlier marks go.
    if (!execSql(QStringLiteral("UPDATE holdingDetailTable INDEXED BY idx_holdingDetailTable_controlling "
                                "SET periodBigHoldingFlg = '0' "
                                "WHERE currentAnalyzeDate = ? AND stockCode = ? AND periodBigHoldingFlg = '1'"),
                 {registerDate, stockCode}))
        return false;

    // Reads the marks back from the table, because an UPDATE that matches no row still succeeds.
    // As the old marks were cleared above, a count above zero proves that a holder from the list
    // just tried is on this date. The return value tells only whether the query worked; the number
    // goes out through the pointer.
    auto markedCount = [this, &stockCode](qint64 *count) {
        QSqlQuery marked = prepare(QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable "
                                                  "INDEXED BY idx_holdingDetailTable_controlling "
                                                  "WHERE currentAnalyzeDate = ? AND stockCode = ? "
                                                  "AND periodBigHoldingFlg = '1'"));
        marked.bindValue(0, registerDate);
        marked.bindValue(1, stockCode);
        if (!exec(marked) || !marked.next())
            return false;
        *count = marked.value(0).toLongLong();
        marked.finish();
        return true;
    };

    // A date imported again keeps its own marks: the holders marked on it before (by an
    // earlier import or by hand) stay marked while they still hold, found by holder id or,
    // for a holder the replacement gave a new id, by identity key. The rules below are for a
    // date imported for the first time, or one none of whose marked holders is left.
    bool keptOwnMarks = false;
    // An empty list skips the block and leaves keptOwnMarks false, so the choice falls to the
    // previous date or the ratio.
    if (!replacedDateControllers.isEmpty()) {
        QSqlQuery mark = prepare(QStringLiteral(
            "UPDATE holdingDetailTable SET periodBigHoldingFlg = '1' WHERE currentAnalyzeDate = ? AND stockCode = ? "
            "AND (holderId = ? OR (certificateId = ? AND accountName = ?))"));
        // The statement is prepared once and bound anew for each mark. A holder who no longer has
        // a row on the date matches nothing, which is not an error.
        for (const ControllingMark &m : qAsConst(replacedDateControllers)) {
            mark.bindValue(0, registerDate);
            mark.bindValue(1, stockCode);
            mark.bindValue(2, QVariant::fromValue<qlonglong>(m.holderId));
            mark.bindValue(3, m.certificateId);
            mark.bindValue(4, m.accountName);
            if (!exec(mark))
                return false;
        }
        qint64 count = 0;
        if (!markedCount(&count))
            return false;
        keptOwnMarks = count > 0;
    }

    // 2./3. The holders marked on the previous date stay marked while they still hold;
    //       otherwise the holders with 30 percent or more are marked.
    const QString byRatio = QStringLiteral(
        "UPDATE holdingDetailTable SET periodBigHoldingFlg = '1' WHERE currentAnalyzeDate = ? AND stockCode = ? "
        "AND CAST(totalRatio AS REAL) >= 30");
    // The ratio rule is chosen at once only if the date kept no marks and the previous date had
    // none either.
    bool markByRatio = !keptOwnMarks && previousControllingHolderIds.isEmpty();
    if (!keptOwnMarks && !markByRatio) {
        QSqlQuery mark = prepare(QStringLiteral("UPDATE holdingDetailTable SET periodBigHoldingFlg = '1' "
                                                "WHERE currentAnalyzeDate = ? AND stockCode = ? AND holderId = ?"));
        // The ids are held as text and bound as numbers, to be compared with the numeric holder
        // ids that the marks above use.
        for (const QString &id : qAsConst(previousControllingHolderIds)) {
            mark.bindValue(0, registerDate);
            mark.bindValue(1, stockCode);
            mark.bindValue(2, QVariant::fromValue<qlonglong>(id.trimmed().toLongLong()));
            if (!exec(mark))
                return false;
        }
        qint64 count = 0;
        if (!markedCount(&count))
            return false;
        // One surviving holder is enough to keep the ratio rule out. If holders 7 and 9 were
        // marked before and only 9 still holds, 9 alone is marked, even when another holder now
        // has 45 percent. If neither is left, the ratio rule decides.
        markByRatio = count == 0;
    }
    // The ratio text is compared as a number: "30.00" is marked and "29.99" is not. Every holder
    // that reaches the limit is marked, and there may be none.
    if (markByRatio && !execSql(byRatio, {registerDate, stockCode}))
        return false;

    // 4./5. Their holding and its share of the date's total shares go into the totals row.
    QSqlQuery sum = prepare(QStringLiteral(
        "SELECT SUM(CAST(d.totalCount AS INTEGER)), MAX(t.totalCount) FROM holdingDetailTable d "
        "INDEXED BY idx_holdingDetailTable_controlling "
        "JOIN holdingTotalInfoTable t ON t.currentAnalyzeDate = d.currentAnalyzeDate AND t.stockCode = d.stockCode "
        "WHERE d.currentAnalyzeDate = ? AND d.stockCode = ? AND d.periodBigHoldingFlg = '1'"));
    sum.bindValue(0, registerDate);
    sum.bindValue(1, stockCode);
    if (!exec(sum) || !sum.next())
        return false;
    QString count = QStringLiteral("0");
    QString ratio = QStringLiteral("0");
    // An aggregate without GROUP BY returns one row even when nothing matches, so a NULL sum, not
    // a missing row, tells that no holder is marked. Count and ratio then stay "0" and overwrite
    // the figures of an earlier import. With marked holdings of 300 and 150 in a total of 1000,
    // the count is "450" and the ratio is that of 450 to 1000.
    if (!sum.value(0).isNull()) {
        count = sum.value(0).toString();
        ratio = ratioText(count, sum.value(1).toString());
    }
    sum.finish();
    if (!execSql(QStringLiteral("UPDATE holdingTotalInfoTable SET controllingHolderHoldingCount = ?, "
                                "controllingHolderHoldingRatio = ? WHERE currentAnalyzeDate = ? AND stockCode = ?"),
                 {count, ratio, registerDate, stockCode}))
        return false;
    LOG_END("%s", "");
    return true;
}
