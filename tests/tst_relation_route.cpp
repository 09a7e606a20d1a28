// The emulator's relation graph route: the institutions asked for, the entities and listed
// companies related to them, and the report date of the request.
#include "testutil/testutil.h"

#include "serviceemulator.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

// Talks to the emulator over HTTP as a client would. One emulator is created before the first
// test, loaded with its fixtures and set listening; each data row then posts a comma-separated
// code list and compares the sizes of the two arrays in the answer. An empty or unknown code still
// has to be answered with success, with both arrays empty, and the date sent has to come back
// unchanged.
class TestRelationRoute : public QObject
{
    Q_OBJECT
    emulator::ServiceEmulator *emu = nullptr;

    // Blocks in a local event loop until the reply finishes; events of this thread, where the
    // emulator object was created, are still handled meanwhile. A reply that is no JSON object
    // gives an empty object, so the caller's check of "success" fails.
    QJsonObject post(const QString &codes, const QString &reportDate)
    {
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(emu->cloudUrl() + "analyze/getHolderRelationInfo"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QUrlQuery form;
        form.addQueryItem("companyCode", codes);
        form.addQueryItem("reportDate", reportDate);
        QNetworkReply *reply = nam.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return body;
    }

private slots:
    void initTestCase()
    {
        emu = new emulator::ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
    }

    void relations_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("nodes");
        QTest::addColumn<int>("relations");
        QTest::newRow("one institution") << "I002" << 3 << 2;
        QTest::newRow("both, entity relations followed") << "I001,I002" << 7 << 6;
        QTest::newRow("none") << "" << 0 << 0;
        QTest::newRow("unknown") << "X9" << 0 << 0;
    }
    void relations()
    {
        QFETCH(QString, codes);
        QFETCH(int, nodes);
        QFETCH(int, relations);
        const QJsonObject body = post(codes, "2026-06-30");
        QVERIFY(body.value("success").toBool());
        const QJsonObject result = body.value("result").toObject();
        QCOMPARE(result.value("nodeInfo").toArray().size(), nodes);
        QCOMPARE(result.value("relationInfo").toArray().size(), relations);
        QCOMPARE(result.value("Reportdate").toString(), QString("2026-06-30"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestRelationRoute)
#include "tst_relation_route.moc"
