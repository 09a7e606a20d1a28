// Relation graph of the overview: for the institutions asked for, the entities and listed
// companies the service relates to them, from the fixture "relation" and the demo's table.
#include "demoinstitutions.h"
#include "serviceemulator.h"

#include <QJsonArray>
#include <QSet>

namespace emulator {

void registerRelationRoutes(ServiceEmulator &emu)
{
    ServiceEmulator *e = &emu;
    emu.addRoute(ServiceEmulator::CloudBase + "/analyze/getHolderRelationInfo", [e](const Request &r) {
        const QJsonObject fixture = e->fixtureValue(QStringLiteral("relation"));
        QSet<QString> reach;
        for (const QString &code : r.field(QStringLiteral("companyCode")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            reach.insert(code.trimmed());
        const QSet<QString> asked = reach;
        // Relations leaving an asked institution, and those leaving the entities it reaches.
        QJsonArray relations;
        QSet<QString> sources = reach;
        for (int pass = 0; pass < 2; ++pass) {
            QSet<QString> next;
            for (const QJsonValue &v : fixture.value(QStringLiteral("relations")).toArray()) {
                const QJsonObject rel = v.toObject();
                if (!sources.contains(rel.value(QStringLiteral("id")).toString()))
                    continue;
                relations.append(rel);
                next.insert(rel.value(QStringLiteral("relation_id")).toString());
            }
            reach.unite(next);
            sources = next;
        }
        QJsonArray nodes;
        for (const QJsonValue &v : fixture.value(QStringLiteral("nodes")).toArray()) {
            if (reach.contains(v.toObject().value(QStringLiteral("id")).toString()))
                nodes.append(v);
        }
        // The demo's institutions with the institutions related to them.
        demo::addRelationGraph(asked, &nodes, &relations);
        const QString reportDate = r.field(QStringLiteral("reportDate"));
        return ok(QJsonObject{{QStringLiteral("nodeInfo"), nodes},
                              {QStringLiteral("relationInfo"), relations},
                              {QStringLiteral("Reportdate"),
                               reportDate.isEmpty() ? fixture.value(QStringLiteral("reportDate")).toString() : reportDate}});
    });
}

} // namespace emulator
