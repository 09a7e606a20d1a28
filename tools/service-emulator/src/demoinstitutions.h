#pragma once
// The institutions and products that the demo registers (tools/demo-registers) hold: fund
// companies and their funds and asset-management plans, insurers, securities companies and
// the social security fund. One table in demoinstitutions.cpp gives each of them its record;
// every answer about it is made from that record, so the base information, the managers, the
// relation lists, the relation graph and the products of one institution agree, and two
// institutions never share a record. The fixture files keep the records that tests write
// for themselves; the routes ask them first.
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

namespace emulator {
namespace demo {

// The product-list rules ("contains" and "product", as in fundproducts.json) for the demo
// holders: each product by its own name first, then each institution by its name for
// whatever else of it a register holds.
QJsonArray productRules();

// A fund company as the "fundOrgs" entries of fundinfo.json: "base" (the card) and the
// industry sections, which follow those of industryTemplate with the company's own figures.
// Empty for a code that is no fund company of the table.
QJsonObject fundOrg(const QString &code, const QJsonObject &industryTemplate);
// A fund as the "funds" entries of fundinfo.json, its industry sections likewise.
QJsonObject fund(const QString &code, const QJsonObject &industryTemplate);
// An institution as the "orgs" entries of orginfo.json: "base" (the registration data),
// "relations" (shareholders, executives, related institutions) and "holdingCount".
QJsonObject org(const QString &code);
// An asset-management plan as the "products" entries of fundinfo.json; its holdings are
// taken from holdingPool (the company of the registers first).
QJsonObject product(const QString &code, const QJsonArray &holdingPool);
// The relation graph of the institutions asked for: each institution and the institutions
// related to it, as the graph's "nodeInfo" and "relationInfo" entries.
void addRelationGraph(const QSet<QString> &codes, QJsonArray *nodes, QJsonArray *relations);

} // namespace demo
} // namespace emulator
