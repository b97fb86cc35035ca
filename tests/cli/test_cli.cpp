#include "DialogResponder.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "cli/CliApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cmath>

namespace {

struct Run
{
    int status;
    QString out;
    QString err;
};

Run cli(const QStringList& arguments)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = runCli(arguments, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private:
    TempProgramHome m_home;
    int m_plain = 0;
    int m_multi = 0;

private Q_SLOTS:
    void initTestCase()
    {
        SeriesFixture fx(m_home.filePath("korva.db"));
        m_plain = fx.add({.sn = "1111-2222", .house = 3, .number = 17, .date = QDateTime(QDate(2026, 5, 1), QTime(5, 0)),
                          .weighings = {{1000}, {1100}, {1200}, {1300}}});
        m_multi = fx.add({.sn = "1111-2222", .house = 3, .number = 18, .date = QDateTime(QDate(2026, 5, 2), QTime(5, 0)),
                          .weighings = {{3001, 2}, {1000}}});
    }

    void seriesListsNewestFirst()
    {
        const Run run = cli({"--home", m_home.path(), "series", "--json"});
        QCOMPARE(run.status, 0);
        const QJsonArray list = QJsonDocument::fromJson(run.out.toUtf8()).array();
        QCOMPARE(list.size(), 2);
        const QJsonObject newest = list[0].toObject();
        QCOMPARE(newest["_id"].toInt(), m_multi);
        QCOMPARE(newest["birds"].toInt(), 3);
        QCOMPARE(newest["weighings"].toInt(), 2);
        QCOMPARE(newest["testseries_id"].toInt(), 18);
        QCOMPARE(newest["houses_id"].toInt(), 3);
        QCOMPARE(newest["dev_sn"].toString(), QString("1111-2222"));
        QCOMPARE(newest["date"].toString(), QString("2026-05-02 05:00:00"));

        const Run text = cli({"series", "--home", m_home.path()});
        QCOMPARE(text.status, 0);
        QCOMPARE(text.out.count('\n'), 3);
        QVERIFY(text.out.indexOf("2026-05-02") < text.out.indexOf("2026-05-01"));
    }

    void statsAreWhatTheMainWindowShows_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::newRow("grams") << false << "g" << 1.0;
        QTest::newRow("pounds") << false << "lbs" << 0.00220462;
        QTest::newRow("multi-bird") << true << "g" << 1.0;
    }
    void statsAreWhatTheMainWindowShows()
    {
        QFETCH(bool, multi);
        QFETCH(QString, unit);
        QFETCH(double, factor);
        const Run run = cli({"--home", m_home.path(), "stats", QString::number(multi ? m_multi : m_plain), "--unit",
                             unit, "--json"});
        QCOMPARE(run.status, 0);
        const QJsonObject s = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(s["multi"].toBool(), multi);
        if (multi) {
            QCOMPARE(s["count"].toInt(), 3);
            QCOMPARE(s["average"].toDouble(), 1333.0);
            QCOMPARE(s["max"].toDouble(), 1500.0);
            QCOMPARE(s["stddev"].toDouble(), 0.0);
            return;
        }
        const double sd = std::sqrt(50000.0 / 3);
        QCOMPARE(s["count"].toInt(), 4);
        QCOMPARE(s["average"].toDouble(), 1150 * factor);
        QCOMPARE(s["min"].toDouble(), 1000 * factor);
        QCOMPARE(s["max"].toDouble(), 1300 * factor);
        QVERIFY(std::abs(s["stddev"].toDouble() - sd * factor) < 1e-9);
        QVERIFY(std::abs(s["cv"].toDouble() - sd / 1150) < 1e-12);
        QCOMPARE(s["uniformity"].toDouble(), 50.0);
    }

    void mistakesEndWithAMessageAndAStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown series") << QStringList{"stats", "999"} << 1 << "no series with _id 999";
        QTest::newRow("id not a number") << QStringList{"stats", "abc"} << 2 << "stats needs one series id";
        QTest::newRow("unknown option") << QStringList{"series", "--fast"} << 2 << "unknown option --fast";
        QTest::newRow("bad unit") << QStringList{"stats", "1", "--unit", "kg"} << 2 << "--unit must be g or lbs";
        QTest::newRow("no command") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{"export"} << 2 << "unknown command export";
    }
    void mistakesEndWithAMessageAndAStatus()
    {
        QFETCH(QStringList, arguments);
        const Run run = cli(QStringList{"--home", m_home.path()} + arguments);
        QTEST(run.status, "status");
        QFETCH(QString, message);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void unreadableDatabaseOrHomeFails()
    {
        TempProgramHome broken;
        broken.settings().file().writeString("DB", "path", broken.filePath("gone.db"));
        DialogResponder dialogs;
        const Run run = cli({"--home", broken.path(), "series"});
        QCOMPARE(run.status, 1);
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests()[0].type, MsgType::Error);

        QTemporaryDir empty;
        const Run noHome = cli({"--home", empty.path(), "series"});
        QCOMPARE(noHome.status, 1);
        QVERIFY(noHome.err.contains("settings.ini is missing"));
        QVERIFY(!QFile::exists(empty.filePath("settings.ini")));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
