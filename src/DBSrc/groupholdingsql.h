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
//   mh(groupId, mkey, d, tc, tr, gc, cc, rk): one row per member and register date with a
//   holding (total, ratio, ordinary, credit, rank of the ordinary register or null).
QString memberHoldingCtes(GroupScope groups, DateScope dates);

// The next group number: the largest stored number read as a number (short legacy numbers
// included, member rows of removed groups too) plus one, 2 for the first group; the caller
// writes it with eight digits.
QString nextGroupIdSql();

} // namespace groupsql
