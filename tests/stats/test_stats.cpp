/*
 * Checks the statistics of a weighing series and how the statistics grid shows them. Each data row
 * of seriesStatistics writes one series into a fresh temporary program home through SeriesFixture,
 * opens that home with Tdm and loads the figures with SeriesStatistics. The grid tests feed fixed
 * figures to LoadgridIn and read the cells back. The locale is set to C for the whole run and is
 * switched to German only briefly, in one test.
 */
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "core/WeightUnit.h"
#include "data/Tdm.h"
#include "stats/SeriesStatistics.h"
#include "stats/StatisticsGrid.h"

#include <QtTest>
#include <cmath>

namespace {

// Used as the factor for the pound rows, so that their expected figures are the gram figures
// scaled by the same constant.
constexpr double lbs = WeightUnit::PoundsPerGram;

// "1000 1100x2" is a weighing of 1000 g and one of 1100 g for two birds.
QList<Weighing> weighings(const QString& text)
{
    // Parses the text of a row into weighings: an item without an x counts as one bird, and
    // "3001x2" gives a value of 3001 with mt 2.
    QList<Weighing> list;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split('x');
        list.append({parts[0].toInt(), parts.size() > 1 ? parts[1].toInt() : 1});
    }
    return list;
}

} // namespace

class TestStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Formatting with the C locale gives '.' as the decimal separator on every machine, which the
    // expected texts rely on.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void seriesStatistics_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("average");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("stddev");
        QTest::addColumn<double>("cv");
        QTest::addColumn<double>("uniformity");
        QTest::addColumn<bool>("multi");

        // For 1000, 1100, 1200 and 1300 the mean is 1150 and the deviations are ±50 and ±150.
        // Their squares add up to 50000, and dividing by n-1 = 3 gives the sample deviation of
        // about 129.10 g. Of these weights, only 1100 and 1200 lie within 1035 to 1265, which is
        // ±10 % of the mean, so the uniformity is 50 %.
        const double sd = std::sqrt(50000.0 / 3);
        QTest::newRow("four birds in grams") << "1000 1100 1200 1300" << 1.0 << 4 << 1150.0 << 1000.0
                                             << 1300.0 << sd << sd / 1150 << 50.0 << false;
        QTest::newRow("four birds in pounds") << "1000 1100 1200 1300" << lbs << 4 << 1150 * lbs << 1000 * lbs
                                              << 1300 * lbs << sd * lbs << sd / 1150 << 50.0 << false;
        // 900 and 1100 lie exactly 10 % off the average of 1000.
        QTest::newRow("bounds count as uniform") << "900 1100 1000 1000 700 1300" << 1.0 << 6 << 1000.0
                                                 << 700.0 << 1300.0 << 200.0 << 0.2 << 100.0 * 4 / 6 << false;
        // 240 g is exactly 10 % below the average of 800 / 3 g; 0.9 times that average in floating
        // point is 240.00000000000003, which would leave the bird outside.
        QTest::newRow("an edge the floating point misses")
            << "240 280 280" << 1.0 << 3 << 266.67 << 240.0 << 280.0 << std::sqrt(1600.0 / 3)
            << std::sqrt(1600.0 / 3) / (800.0 / 3) << 100.0 << false;
        // The deviation is taken around the exact mean 1000.5, not around 1000.
        QTest::newRow("a mean with a fraction")
            << "1000 1001" << 1.0 << 2 << 1000.5 << 1000.0 << 1001.0 << std::sqrt(0.5)
            << std::sqrt(0.5) / 1000.5 << 100.0 << false;
        // 3001 g for two birds is 1500.5 g a bird; the average is 4001 / 3 to two decimals.
        QTest::newRow("exact division by mt")
            << "3001x2 1000" << 1.0 << 3 << 1333.67 << 1000.0 << 1500.5 << 0.0 << 0.0 << 0.0 << true;
        // 3300 g for three birds is 1100 g a bird, and 5500 g over five birds averages 1100. In
        // multi series the expected deviation, coefficient and uniformity are all 0.
        QTest::newRow("three birds at once")
            << "1000 3300x3 1200" << 1.0 << 5 << 1100.0 << 1000.0 << 1200.0 << 0.0 << 0.0 << 0.0 << true;
        // The minimum is the per-bird weight 1000 / 3, which is below 340. The average is 1690 / 5
        // = 338.
        QTest::newRow("three birds of 1000 g")
            << "1000x3 340 350" << 1.0 << 5 << 338.0 << 1000 / 3.0 << 350.0 << 0.0 << 0.0 << 0.0 << true;
        // The two-decimal average in grams, shown in pounds.
        QTest::newRow("multi in pounds") << "3001x2 1000" << lbs << 3 << 1333.67 * lbs << 1000 * lbs
                                         << 1500.5 * lbs << 0.0 << 0.0 << 0.0 << true;
        // A single bird lies inside its own ±10 % band, so the uniformity is 100 %.
        QTest::newRow("single bird") << "1234" << 1.0 << 1 << 1234.0 << 1234.0 << 1234.0 << 0.0 << 0.0
                                     << 100.0 << false;
        // With an empty series, the test expects a count of 1 and an average of 1.
        QTest::newRow("no weighings") << "" << 1.0 << 1 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << false;
    }
    void seriesStatistics()
    {
        QFETCH(QString, series);
        QFETCH(double, factor);
        // Each data row gets its own home and database file, so no row sees the series of another.
        TempProgramHome home;
        SeriesFixture fx(home.filePath("korva.db"));
        const int id = fx.add({.weighings = weighings(series)});
        Tdm dm(home.home());

        StatisticsValues values;
        SeriesStatistics(dm.con(), factor).load(id, values);

        // The average is compared exactly, so the rows expect it rounded to two decimals, as with
        // 266.67 and 1333.67.
        QTEST(values.Anzahl, "count");
        QTEST(values.average, "average");
        QTEST(values.min, "min");
        QTEST(values.max, "max");
        QFETCH(double, stddev);
        QFETCH(double, cv);
        // The deviation and the coefficient come from square roots, so they are compared within a
        // tolerance. On failure the message prints 17 significant digits.
        QVERIFY2(std::abs(values.stda - stddev) < 1e-9, qPrintable(QString::number(values.stda, 'g', 17)));
        QVERIFY2(std::abs(values.vari - cv) < 1e-12, qPrintable(QString::number(values.vari, 'g', 17)));
        QTEST(values.uni, "uniformity");
        QTEST(values.multi, "multi");
    }

    void selectionKeepsMinAndMaxOfThePreviousSeries()
    {
        TempProgramHome home;
        SeriesFixture fx(home.filePath("korva.db"));
        const int full = fx.add({.weighings = weighings("1000 1400")});
        const int empty = fx.add({.number = 2});
        Tdm dm(home.home());
        StatisticsValues values;
        SeriesStatistics stats(dm.con(), 1.0);
        stats.load(full, values);
        // The second series has no weighings. After resetForSelection, loading it must keep the
        // minimum and maximum of the first series while setting the count to 1 and the uniformity
        // to 0.
        values.resetForSelection();
        stats.load(empty, values);
        QCOMPARE(values.min, 1000.0);
        QCOMPARE(values.max, 1400.0);
        QCOMPARE(values.Anzahl, 1);
        QCOMPARE(values.uni, 0.0);
    }

    void mainLayoutTexts_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected"); // min, max, average, count, sd, cv, uniformity
        QTest::addColumn<int>("fontSize");
        // With the cv of 129.10 / 1150 ≈ 0.1123, the grid shows "11.23%". Both the average and the
        // deviation use two decimals here.
        QTest::newRow("grams") << "g" << 2 << QStringList{"1000g",   "1300g",  "1150.00g ø", "4",
                                                          "129.10g", "11.23%", "50.00%"}
                               << 15;
        // In pounds the minimum, maximum and average get three decimals, while the deviation keeps
        // two.
        QTest::newRow("pounds") << "lbs" << 2 << QStringList{"2.205lbs", "2.866lbs", "2.535lbs ø", "4",
                                                             "0.28lbs",  "11.23%",   "50.00%"}
                                << 15;
        // For language indexes 1 and 3, only the font size and the label cells are checked.
        QTest::newRow("German pounds") << "lbs" << 1 << QStringList{} << 14;
        QTest::newRow("Russian") << "g" << 3 << QStringList{} << 13;
    }
    void mainLayoutTexts()
    {
        QFETCH(QString, unit);
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        const double f = unit == "g" ? 1.0 : lbs;
        const double sd = std::sqrt(50000.0 / 3);
        StatisticsGrid grid(5, 4);
        // LoadgridIn must leave this cell alone; the check after the call proves it.
        grid.setCell(2, 2, "untouched");
        LoadgridIn(grid, 4, 15, 0, 1000 * f, 1300 * f, sd * f, sd / 1150, 50.0, 1150 * f,
                   {.LanguageIndex = language, .WeightUnit = unit, .translate = {}});
        QTEST(grid.fontSize, "fontSize");
        QCOMPARE(grid.cell(0, 0), QString("Min"));
        QCOMPARE(grid.cell(3, 2), QString("Variationskoeffizient"));
        QCOMPARE(grid.cell(2, 2), QString("untouched"));
        if (expected.isEmpty())
            return;
        // The value cells in the order of the expected column: minimum, maximum, average, count,
        // deviation, coefficient and uniformity.
        const QStringList shown{grid.cell(1, 0), grid.cell(4, 0), grid.cell(1, 1), grid.cell(4, 1),
                                grid.cell(1, 2), grid.cell(4, 2), grid.cell(1, 3)};
        QCOMPARE(shown, expected);
    }

    void numbersFollowTheSystemDecimalSeparator()
    {
        // The German default locale makes numbers use a decimal comma, as in "1150,50".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        StatisticsGrid grid(2, 7);
        // The translate function wraps every text it gets in brackets. This shows which parts of a
        // cell pass through translation: the label and the unit do, the "ø" does not.
        LoadgridIn(grid, 0, 15, 1, 1.5, 2.5, 0.125, 12.5, 0, 1150.5,
                   {.LanguageIndex = 1, .WeightUnit = "g", .translate = [](const QString& s) {
                        return "[" + s + "]";
                    }});
        // The locale is reset before the comparisons, because a failing QCOMPARE returns at once
        // and would otherwise leave the German locale for the tests that follow.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(grid.cell(0, 2), QString("[Durchschnitt]"));
        QCOMPARE(grid.cell(1, 2), QString("1150,50[g] ø"));
        QCOMPARE(grid.cell(1, 4), QString("0%")); // no birds
        QCOMPARE(grid.cell(1, 6), QString("12,50%"));
        QCOMPARE(Floatformatierung(1000 * lbs, "lbs"), QString("2.205"));
        QCOMPARE(Floatformatierung(1000, "kg"), QString("1000.000"));
        QCOMPARE(Floatformatierung(1000.4, QString(QChar(0x0433))), QString("1000"));
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestStats)
#include "test_stats.moc"
