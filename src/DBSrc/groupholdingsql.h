#pragma once
// The member and holding rules shared by every reader of holder groups, so that the overview's
// groups tab, the dialogs, the group page's summary, member list, period table and chart agree.
//
// Members: a bound member (holder id not 0) is one holder however many register identities of
// it the group lists; every unbound row (holder id 0) is one member of its own. Holdings are
// summed per holder (or unbound identity) and register date before they meet the members, so a
// holder with two accounts on one date counts both accounts once. Each of the four figures is
// the ordinary register's value unless it is missing or 0, then the credit register's, else 0.
// Bound members are matched by holder id, unbound ones by certificate number and account name
// (the credit register's credit account name).
#include <QString>

namespace groupsql {

enum class GroupScope {
    OneGroup,   // binds :groupId
    StockGroups // every group of :stockCode
};

enum class DateScope {
    OneDate, // binds :date
    Range    // binds :dateFrom and :dateTo (both included)
};

// "WITH gm AS (...), ..., mh AS (...)" without a trailing comma. Binds :stockCode and the
// names the scopes give.
//   gm(groupId, mkey, holderId, certificateId, accountName): one row per member;
//   hb(holderId, d, htc, htr, hgc, hcc, ctc, ctr, cgc, ccc, rk): one row per bound member's
//   holder and register date, the ordinary register's sums (h..) and the credit register's (c..),
//   null where the holder has no row in that register;
//   hu(mkey, d, ...): the same per unbound member;
//   mh(groupId, mkey, d, tc, tr, gc, cc, rk): one row per member and register date with a
//   holding (total, ratio, ordinary, credit, rank of the ordinary register or null).
// With GroupScope::OneGroup every row of hb and hu belongs to exactly one member.
QString memberHoldingCtes(GroupScope groups, DateScope dates);

// "WITH ..., sums AS (...)" without a trailing comma, for one group (:groupId) over a range of
// dates (:dateFrom, :dateTo) of :stockCode: sums(d, tc, gc, cc) holds the group's total,
// ordinary and credit holdings per register date, each member counted once by the rules
// above. Reads each member's ordinary rows once through the (stockCode, holderId, date) index
// and looks at the credit register only where a figure needs it.
QString memberDateSumCtes();

// "tc, tr, gc, cc" of a row of hb or hu (alias): each figure of the ordinary register unless it
// is missing or 0, then the credit register's, else 0.
QString chosenFigures(const QString &alias);

// The next group number: the largest stored number read as a number (short legacy numbers
// included, member rows of removed groups too) plus one, 2 for the first group; the caller
// writes it with eight digits.
QString nextGroupIdSql();

} // namespace groupsql
