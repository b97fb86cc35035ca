#include "GrowthFixture.h"
#include "cli/CliApp.h"
#include "growth/ExampleCurves.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

struct Run
{
    int status;
    QString out;
    QString err;
    QJsonDocument json() const { return QJsonDocument::fromJson(out.toUtf8()); }
};

Run cli(const FlockFixture& f, QStringList arguments)
{
    arguments.prepend(f.home.path());
    arguments.prepend("--home");
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = runCli(arguments, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

QString writeFile(const FlockFixture& f, const QString& name, const QByteArray& bytes)
{
    const QString path = f.home.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestGrowthCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void curvesImportListExport()
    {
        FlockFixture f;
        const QString good = writeFile(f, "good.csv", "Tag;Henne;Hahn\n0;40;41\n2;60,5;71\n");
        const Run in =
            cli(f, {"curve", "import", "Farm table", good, "--note", "from the hatchery", "--json"});
        QCOMPARE(in.status, 0);
        QCOMPARE(in.json()["days"].toInt(), 3);

        const QString bad = writeFile(f, "bad.csv", "day;weight\n0;40\n1;50\n2;sixty\n");
        const Run refused = cli(f, {"curve", "import", "Bad table", bad});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, QString("line 4: \"sixty\" is not a weight in grams\n"));

        const QJsonArray list = cli(f, {"curve", "list", "--json"}).json().array();
        QStringList names;
        for (const QJsonValue& c : list)
            names << c["name"].toString();
        QCOMPARE(names, QStringList({"Beispiel Broiler", "Beispiel Junghenne", "Farm table"}));
        QCOMPARE(list[2]["columns"].toInt(), 2);
        QVERIFY(list[0]["note"].toString().contains("Gompertz"));

        const QString out = f.home.filePath("out.csv");
        QCOMPARE(cli(f, {"curve", "export", "Farm table", out}).status, 0);
        QCOMPARE(readFile(out), QString("day;weight;weight2\n0;40;41\n1;50.3;56\n2;60.5;71\n"));
        QCOMPARE(cli(f, {"curve", "export", "Nothing", out}).status, 1);
        QCOMPARE(cli(f, {"curve", "delete", "Farm table"}).status, 0);
        QCOMPARE(cli(f, {"curve", "delete", "Farm table"}).status, 1);
        QCOMPARE(cli(f, {"curve", "list", "--json"}).json().array().size(), 2);

        QCOMPARE(cli(f, {"curve", "band"}).out, QString("10\n"));
        QCOMPARE(cli(f, {"curve", "band", "15"}).out, QString("15\n"));
        QCOMPARE(cli(f, {"curve", "band", "80"}).status, 2);
    }

    void flockTargetDaysAndCsv()
    {
        FlockFixture f;
        const int flock = addBroilerFlock(f, 20, 1.1);
        const QString id = QString::number(flock);

        // Without a curve the days read as they always did.
        const QJsonObject plain = cli(f, {"flock", "days", "5", "--json"}).json().array()[0].toObject();
        QVERIFY(!plain.contains("age"));
        QVERIFY(!plain.contains("percent"));

        QCOMPARE(cli(f, {"flock", "target", id, "No such curve"}).status, 1);
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler", "--age", "35"}).status, 0);
        const QJsonObject shown = cli(f, {"flock", "target", id, "--json"}).json().object();
        QCOMPARE(shown["curve"].toString(), QString("Beispiel Broiler"));
        QCOMPARE(shown["targetAge"].toInt(), 35);
        QCOMPARE(shown["age"].toInt(), 20);
        QVERIFY(std::abs(shown["percent"].toDouble() - 110) < 0.2);
        const double target35 = *ExampleCurves::broilerCurve().targetAt(35);
        QVERIFY(std::abs(shown["projection"].toDouble() - 1.1 * target35) < 2);

        const QJsonArray days = cli(f, {"flock", "days", "5", "--json"}).json().array();
        QCOMPARE(days.size(), 20);
        const QJsonObject day = days[19].toObject();
        QCOMPARE(day["age"].toInt(), 20);
        QCOMPARE(day["target"].toDouble(), *ExampleCurves::broilerCurve().targetAt(20));
        QVERIFY(std::abs(day["gain"].toDouble() - (day["avg"].toDouble() - days[18]["avg"].toDouble())) <
                1e-9);
        QVERIFY(days[0]["gain"].isNull());
        // The band of the settings counts the uniformity of the days again; the stored one stays.
        QCOMPARE(cli(f, {"curve", "band", "15"}).status, 0);
        int narrower = 0;
        for (const QJsonValue& d : cli(f, {"flock", "days", "5", "--json"}).json().array()) {
            QCOMPARE(d["bandUniformity"].toDouble(), 100.0);
            narrower += d["uniformity"].toDouble() < 100;
        }
        QVERIFY(narrower > 0);

        const QString csv = f.home.filePath("days.csv");
        QCOMPARE(cli(f, {"flock", "days", "5", "--csv", csv}).status, 0);
        const QStringList lines = readFile(csv).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines[20].split(',').value(1), QString("20"));

        // The second weight column of a curve: here twice the first, so the flock is at 55 %.
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler", "--column", "2"}).status, 1);
        QString twoColumns = "day;hen;cock\n";
        for (int age = 0; age <= 30; ++age) {
            const double t = *ExampleCurves::broilerCurve().targetAt(age);
            twoColumns += QString("%1;%2;%3\n").arg(age).arg(t).arg(2 * t);
        }
        QCOMPARE(
            cli(f, {"curve", "import", "Two lines", writeFile(f, "two.csv", twoColumns.toUtf8())}).status, 0);
        QCOMPARE(cli(f, {"flock", "target", id, "Two lines", "--column", "2"}).status, 0);
        QCOMPARE(cli(f, {"flock", "target", id, "--age", "30"}).status, 0);
        const QJsonObject second = cli(f, {"flock", "target", id, "--json"}).json().object();
        QCOMPARE(second["column"].toInt(), 2);
        QCOMPARE(second["targetAge"].toInt(), 30);
        QVERIFY(std::abs(second["percent"].toDouble() - 55) < 0.1);

        // Deleting the curve a flock follows drops the flock's choice with it.
        QCOMPARE(cli(f, {"curve", "delete", "Two lines"}).status, 0);
        QVERIFY(cli(f, {"flock", "target", id, "--json"}).json()["curve"].isNull());
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler"}).status, 0);
        QCOMPARE(cli(f, {"flock", "target", id, "--clear"}).status, 0);
        QVERIFY(cli(f, {"flock", "target", id, "--json"}).json()["curve"].isNull());
        QVERIFY(!cli(f, {"flock", "days", "5", "--json"}).json().array()[0].toObject().contains("age"));
    }
};

QTEST_MAIN(TestGrowthCli)
#include "test_growth_cli.moc"
