#pragma once
// Small pieces the group query classes share (not part of any page's interface).
#include <QString>
#include <QVariant>

namespace groupdb {
QString currentStock();
// A whole-number figure as plain digits; "0" for null or empty.
QString countText(const QVariant &value);
// A per-cent figure with two decimals; "0.00" for null or empty.
QString ratio2Text(const QVariant &value);
// Inserts one member row unless the group already holds the holder (by holder id when it is
// not 0) or the register identity. Prepared by the caller's transaction scope.
const char *insertMemberSql();
} // namespace groupdb
