/*
 * Tests the tmyjson object wrapper and the tmyjsonlist array wrapper through Qt Test slots. Each
 * slot builds a document by adding members or parsing text, then compares the ToString output,
 * getter results or the error text captured by errorOf. Each slot ending in _data declares columns
 * and rows, and QTest runs the slot of the same name without the suffix once per row, reading that
 * row through QFETCH. The default locale is global state shared by all slots: initTestCase pins
 * the C locale, and doubleWithTheUsersSeparator switches to German and back.
 */
#include "core/KorvaError.h"
#include "upload/tmyjson.h"
#include "upload/tmyjsonlist.h"

#include <QtTest>
#include <functional>

namespace {

// The text of the error `action` raises, or "no error".
QString errorOf(const std::function<void()>& action)
{
    // Only KorvaError is caught, so any other exception escapes to QTest and fails the slot
    // instead of becoming a compared text.
    try {
        action();
    } catch (const KorvaError& e) {
        return e.message();
    }
    // The getters slot and the try-form checks compare against this exact sentinel to tell success
    // from a raised error.
    return QStringLiteral("no error");
}

} // namespace

// Each private slot is one test case run by QTest in declaration order; initTestCase runs once
// before all of them.
class TestJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pinning the C locale keeps real numbers written and read with a point, whatever locale the
    // machine running the tests has.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Rows show the written real form: 15 significant digits, no trailing zeros, plain notation
    // for decimal exponents from -5 through 14, otherwise an uppercase E with no plus sign or
    // padding in the exponent.
    void realTextForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("whole number has no point") << 3.0 << "3";
        QTest::newRow("negative") << -2.25 << "-2.25";
        QTest::newRow("exponent below -5") << 0.000001 << "1E-6";
        QTest::newRow("exponent -5 stays plain") << 0.00001 << "0.00001";
        QTest::newRow("with mantissa") << -1.5e-7 << "-1.5E-7";
        QTest::newRow("exponent 14 stays plain") << 1e14 << "100000000000000";
        QTest::newRow("exponent 15") << 1e15 << "1E15";
        QTest::newRow("large with digits") << 1.25e20 << "1.25E20";
        // With 9 integer digits, 15 significant digits leave 6 decimals, so .123456789 rounds to
        // .123457.
        QTest::newRow("15 significant digits") << 123456789.123456789 << "123456789.123457";
        // 0.1 + 0.2 is 0.30000000000000004 in binary; rounded to 15 significant digits it is
        // 0.300000000000000, trimmed to 0.3.
        QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << "0.3";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void realTextForm()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // Wrapping the value in a one-member object lets the test compare the complete ToString
        // text.
        tmyjson j;
        j.addDouble(QStringLiteral("r"), value);
        QCOMPARE(j.ToString(), QStringLiteral("{\"r\":") + text + QStringLiteral("}"));
    }

    void textFormOfEveryKind()
    {
        tmyjson j;
        // This 18-digit value is more than a double holds exactly, so the expected text shows
        // integers are written as 64-bit integers, not through the real form.
        j.addInt(QStringLiteral("big"), 123456789012345678LL);
        j.addInt(QStringLiteral("neg"), -7);
        j.addString(QStringLiteral("s"), QStringLiteral("a\"b\\c\nd\te\r\b\f\x01/ä€😀"));
        j.addBoolean(QStringLiteral("yes"), true);
        j.addBoolean(QStringLiteral("no"), false);
        j.addIntArray(QStringLiteral("arr"), {1, 2});
        j.addIntArray(QStringLiteral("none"), {});
        // newLevel inserts the nested object into j and returns a wrapper on it, so adding through
        // that wrapper changes j; a null QString is written as "".
        j.newLevel(QStringLiteral("lvl")).addString(QStringLiteral("k"), QString());
        // addBoolean writes 1 and 0, not true and false, and an empty int array is written as [].
        QCOMPARE(j.ToString(),
                 QStringLiteral("{\"big\":123456789012345678,\"neg\":-7,"
                                "\"s\":\"a\\\"b\\\\c\\nd\\te\\r\\b\\f\\u0001/ä€😀\","
                                "\"yes\":1,\"no\":0,\"arr\":[1,2],\"none\":[],\"lvl\":{\"k\":\"\"}}"));

        // What was written reads back to the same values.
        tmyjson back(j.ToString());
        QCOMPARE(back.getString(QStringLiteral("s")), QStringLiteral("a\"b\\c\nd\te\r\b\f\x01/ä€😀"));
        QCOMPARE(back.getInteger(QStringLiteral("big")), 123456789012345678LL);
        // Writing the parsed text again must give the same text, so parsing and writing agree on
        // every escape above.
        QCOMPARE(back.ToString(), j.ToString());
    }

    void parsedLiteralsAndNumbers()
    {
        tmyjson j(QStringLiteral(
            R"( { "t" : true, "f":false, "n":null, "r":2.50, "e":1e15, "i":-0, "u":"\u00e4\/" } )"));
        QCOMPARE(j.ToString(),
                 QStringLiteral(R"({"t":true,"f":false,"n":null,"r":2.5,"e":1E15,"i":0,"u":"ä/"})"));
        QVERIFY(j.isNull(QStringLiteral("n")));
        QVERIFY(!j.isNull(QStringLiteral("t")));
        // isNull on a missing key raises rather than answering false.
        QCOMPARE(errorOf([&] { j.isNull(QStringLiteral("x")); }), QStringLiteral("Unbekannter Key x"));
    }

    // Numbers an answer may carry at the edge of the double range: a zero with a huge exponent, a long
    // mantissa with a large one (the full-precision reader read past its table of powers there),
    // and ordinary reals that must keep their 15 digits.
    void extremeNumbersReadSafely_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // Rounding to 15 significant digits turns 1.7976931348623157 into 1.79769313486232, and
        // exponent 308 is above 14, so the E form is used.
        QTest::newRow("largest double") << "1.7976931348623157e308"
                                        << "1.79769313486232E308";
        QTest::newRow("15 digits") << "123456.789012345"
                                   << "123456.789012345";
        // An empty written column means the document is refused and ToString returns an empty
        // string.
        QTest::newRow("zero with a huge exponent") << "0e4700000000"
                                                   << "";
        // A 2 followed by 200 zeros is 2e200; times 1e222 it is 2e422, beyond the largest double
        // of about 1.8e308.
        QTest::newRow("long mantissa, large exponent")
            << QStringLiteral("2") + QString(200, u'0') + QStringLiteral(".0e222")
            << "null"; // beyond: infinite
    }
    // Numbers at the edge of the double range (the full-precision reader read past its table of
    // powers on the last one): read as the real they are (an infinite one has no JSON form and is
    // written as null), or the document is refused as a whole, like any text that is no JSON document.
    void extremeNumbersReadSafely()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const tmyjson j(QStringLiteral(R"({"n":)") + text + u'}');
        // The empty-written case selects an empty expected string instead of a wrapped object.
        QCOMPARE(j.ToString(), written.isEmpty() ? QString() : QStringLiteral(R"({"n":)") + written + u'}');
    }

    void dateForms()
    {
        // Single-digit month, day, hour, minute and second check that every written form pads with
        // zeros.
        const QDateTime t(QDate(2026, 3, 2), QTime(6, 5, 9));
        tmyjson j;
        j.addDate(QStringLiteral("d"), t.date());
        j.addDatetimeMySQL(QStringLiteral("m"), t);
        j.addDatetimeDE(QStringLiteral("de"), t);
        j.addDatetimeUTC(QStringLiteral("u"), t);
        QCOMPARE(j.ToString(), QStringLiteral(R"({"d":"2026-03-02","m":"2026-03-02 06:05:09",)"
                                              R"("de":"02.03.2026 06:05:09","u":"2026-03-02T06:05:09"})"));
        QCOMPARE(j.getDatetimeMysql(QStringLiteral("m")), t);
        // getDatetimeMysql raises when the stored text is in another form, here the German
        // day.month.year form.
        QCOMPARE(errorOf([&] { j.getDatetimeMysql(QStringLiteral("de")); }),
                 QStringLiteral("Fehlermeldung getDatetimeMysql de"));
    }

    void getters_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QString>("result"); // the value as text, or the error text
        // One document serves every row; each row names a getter and a key separated by a space.
        const QString doc = QStringLiteral(
            R"({"n":42,"s":"17","r":1.5,"one":1,"sone":"1","zero":0,"two":"2","t":true,"f":false,)"
            R"("word":"abc","o":{"a":1},"l":[1],"nul":null})");
        QTest::newRow("number as string gives its digits") << doc << "getString n"
                                                           << "42";
        QTest::newRow("real as string") << doc << "getString r"
                                        << "1.5";
        QTest::newRow("number as integer") << doc << "getInteger n"
                                           << "42";
        // getInteger accepts a string of digits, but neither a real nor a word.
        QTest::newRow("string of digits as integer") << doc << "getInteger s"
                                                     << "17";
        QTest::newRow("real is no integer") << doc << "getInteger r"
                                            << "Fehlermeldung getInteger r";
        QTest::newRow("word is no integer") << doc << "getInteger word"
                                            << "Fehlermeldung getInteger word";
        // An object or a null under getString reports the same unknown-key text as a missing
        // member.
        QTest::newRow("object is no string") << doc << "getString o"
                                             << "Unbekannter Key o";
        QTest::newRow("null is no string") << doc << "getString nul"
                                           << "Unbekannter Key nul";
        QTest::newRow("missing member") << doc << "getInteger x"
                                        << "Unbekannter Key x";
        QTest::newRow("boolean number 1") << doc << "getBoolean one"
                                          << "true";
        QTest::newRow("boolean string 1") << doc << "getBoolean sone"
                                          << "true";
        QTest::newRow("boolean number 0") << doc << "getBoolean zero"
                                          << "false";
        // Only 1, whether a number or a string, and the literal true give true; "2" gives false.
        QTest::newRow("boolean string 2") << doc << "getBoolean two"
                                          << "false";
        QTest::newRow("boolean true") << doc << "getBoolean t"
                                      << "true";
        QTest::newRow("boolean false") << doc << "getBoolean f"
                                       << "false";
        QTest::newRow("boolean missing") << doc << "getBoolean x"
                                         << "Unbekannter Key x";
        // A word under getBoolean reports getInteger's error text, not one of its own.
        QTest::newRow("boolean of a word") << doc << "getBoolean word"
                                           << "Fehlermeldung getInteger word";
        QTest::newRow("double of a real") << doc << "getDouble r"
                                          << "1.5";
        QTest::newRow("double of a word") << doc << "getDouble word"
                                          << "Fehlermeldung getDouble word";
        QTest::newRow("double missing") << doc << "getDouble x"
                                        << "Unbekannter Key x";
        QTest::newRow("json of an object") << doc << "getJson o"
                                           << R"({"a":1})";
        QTest::newRow("json of a number") << doc << "getJson n"
                                          << "Unbekannter Key n";
        QTest::newRow("list of an array") << doc << "getList l"
                                          << "[1]";
        QTest::newRow("list of an object") << doc << "getList o"
                                           << "Unbekannte Liste o";
        QTest::newRow("list copy missing") << doc << "getListCopy x"
                                           << "Unbekannte Liste x";
        // Empty or unparsable text gives an empty document, so construction does not raise and
        // every key is unknown.
        QTest::newRow("empty text") << ""
                                    << "getInteger x"
                                    << "Unbekannter Key x";
        QTest::newRow("broken text") << R"({"x":1)"
                                     << "getInteger x"
                                     << "Unbekannter Key x";
        // Text after the closing brace refuses the whole document, so even the complete member x
        // is lost.
        QTest::newRow("trailing garbage") << R"({"x":1} x)"
                                          << "getString x"
                                          << "Unbekannter Key x";
    }
    void getters()
    {
        QFETCH(QString, json);
        QFETCH(QString, getter);
        QFETCH(QString, result);
        const tmyjson j(json);
        // section(' ', 0, 0) is the text before the first space, and section(' ', 1) everything
        // after it.
        const QString method = getter.section(' ', 0, 0);
        const QString key = getter.section(' ', 1);
        QString got;
        // An unlisted method name leaves got empty and the sentinel in error, so such a row passes
        // only if its result is empty.
        const QString error = errorOf([&] {
            if (method == QLatin1String("getString"))
                got = j.getString(key);
            else if (method == QLatin1String("getInteger"))
                got = QString::number(j.getInteger(key));
            else if (method == QLatin1String("getBoolean"))
                got = j.getBoolean(key) ? QStringLiteral("true") : QStringLiteral("false");
            else if (method == QLatin1String("getDouble"))
                got = QString::number(j.getDouble(key));
            else if (method == QLatin1String("getJson"))
                got = j.getJson(key).ToString();
            else if (method == QLatin1String("getList"))
                got = j.getList(key).ToString();
            else if (method == QLatin1String("getListCopy"))
                got = j.getListCopy(key).ToString();
        });
        // On a raised error the error text is compared, otherwise the value as text.
        QCOMPARE(error == QLatin1String("no error") ? got : error, result);

        // The try form answers false exactly where the getter raises.
        if (method == QLatin1String("getString")) {
            QString value;
            QCOMPARE(j.tryGetString(key, value), error == QLatin1String("no error"));
        } else if (method == QLatin1String("getInteger")) {
            qint64 value = 0;
            QCOMPARE(j.tryGetInteger(key, value), error == QLatin1String("no error"));
        } else if (method == QLatin1String("getBoolean")) {
            bool value = false;
            QCOMPARE(j.tryGetBoolean(key, value), error == QLatin1String("no error"));
        } else if (method == QLatin1String("getDouble")) {
            double value = 0;
            QCOMPARE(j.tryGetDouble(key, value), error == QLatin1String("no error"));
        }
    }

    void existenceTests()
    {
        const tmyjson j(QStringLiteral(R"({"n":1,"s":"x","b":false,"o":{},"l":[],"z":null})"));
        // getKeys keeps the order of the document.
        QCOMPARE(j.getKeys(), QStringList({"n", "s", "b", "o", "l", "z"}));
        // stringExists is true for a number as well as a string, matching getString giving a
        // number's digits, and false for a boolean or null.
        QVERIFY(j.stringExists(QStringLiteral("n")) && j.stringExists(QStringLiteral("s")));
        QVERIFY(!j.stringExists(QStringLiteral("b")) && !j.stringExists(QStringLiteral("z")));
        QVERIFY(j.booleanExists(QStringLiteral("b")) && !j.booleanExists(QStringLiteral("n")));
        // jsonExists is true only for an object, not for an array; ListExists only for an array.
        QVERIFY(j.jsonExists(QStringLiteral("o")) && !j.jsonExists(QStringLiteral("l")));
        QVERIFY(j.ListExists(QStringLiteral("l")) && !j.ListExists(QStringLiteral("x")));
        QVERIFY(!j.isEmpty());
        QVERIFY(tmyjson(QStringLiteral("{}")).isEmpty());
        // Unparsable text leaves the document as empty as {}.
        QVERIFY(tmyjson(QStringLiteral("nonsense")).isEmpty());
    }

    // A German user writes decimals with a comma; a JSON number is read as it is.
    void doubleWithTheUsersSeparator()
    {
        // Under the German default, the string "1,5" reads as 1.5, while the string "3.25" and the
        // JSON number 2.5 still read with a point.
        QLocale::setDefault(QLocale(QLocale::German));
        const tmyjson j(QStringLiteral(R"({"s":"1,5","n":2.5,"p":"3.25"})"));
        const double s = j.getDouble(QStringLiteral("s"));
        const double n = j.getFloat(QStringLiteral("n"));
        const double p = j.getDouble(QStringLiteral("p"));
        // The locale is restored before any QCOMPARE, because a failing compare returns from the
        // slot and would otherwise leave German set for later slots.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(s, 1.5);
        QCOMPARE(n, 2.5);
        QCOMPARE(p, 3.25);
    }

    void duplicateNamesAndUpdates()
    {
        tmyjson j;
        j.addInt(QStringLiteral("a"), 1);
        j.addString(QStringLiteral("b"), QStringLiteral("x"));
        // Adding an existing name appends a second member rather than replacing the first.
        j.addInt(QStringLiteral("a"), 2);
        QCOMPARE(j.ToString(), QStringLiteral(R"({"a":1,"b":"x","a":2})"));
        QCOMPARE(j.getInteger(QStringLiteral("a")), 1); // the first of the name

        // updateString removes the member and appends the new value at the end, so b moves behind
        // both a members.
        j.updateString(QStringLiteral("b"), QStringLiteral("y"));
        QCOMPARE(j.ToString(), QStringLiteral(R"({"a":1,"a":2,"b":"y"})"));
        // The first a, holding 1, is removed and a:3 appended, giving a:2, b, a:3; updateBoolean
        // on a missing key appends it, written as 1.
        j.updateInt(QStringLiteral("a"), 3); // replaces the first only
        j.updateBoolean(QStringLiteral("new"), true);
        QCOMPARE(j.ToString(), QStringLiteral(R"({"a":2,"b":"y","a":3,"new":1})"));

        // The parser keeps duplicate names too, in document order.
        const tmyjson parsed(QStringLiteral(R"({"k":1,"k":"two"})"));
        QCOMPARE(parsed.ToString(), QStringLiteral(R"({"k":1,"k":"two"})"));
        QCOMPARE(parsed.getKeys(), QStringList({"k", "k"}));
    }

    void parseReplacesAndRefusesNonObjects()
    {
        tmyjson j(QStringLiteral(R"({"a":1})"));
        // parse replaces the whole content rather than merging with it.
        j.parse(QStringLiteral(R"({"b":2})"));
        QCOMPARE(j.ToString(), QStringLiteral(R"({"b":2})"));
        // A top-level array raises, and the document is left without content, so b is unknown
        // afterwards.
        QCOMPARE(errorOf([&] { j.parse(QStringLiteral("[1,2]")); }),
                 QStringLiteral("Invalid class typecast"));
        QCOMPARE(errorOf([&] { j.getInteger(QStringLiteral("b")); }), QStringLiteral("Unbekannter Key b"));
        // A document without content becomes an object again when written to.
        j.addInt(QStringLiteral("c"), 3);
        QCOMPARE(j.ToString(), QStringLiteral(R"({"c":3})"));
    }

    void addVariantAndArrays()
    {
        tmyjson j;
        // addVariant takes integer and floating kinds: quint8 200, qint64 2^40 = 1099511627776,
        // and float 0.25, which is exact in binary and so writes as 0.25.
        j.addVariant(QStringLiteral("i"), QVariant(int(-5)));
        j.addVariant(QStringLiteral("u"), QVariant(quint8(200)));
        j.addVariant(QStringLiteral("ll"), QVariant(qint64(1) << 40));
        j.addVariant(QStringLiteral("f"), QVariant(0.25f));
        j.addVariant(QStringLiteral("d"), QVariant(1e-7));
        QCOMPARE(errorOf([&] { j.addVariant(QStringLiteral("s"), QVariant(QStringLiteral("txt"))); }),
                 QStringLiteral("Unbekannter Variant Typ txt"));
        // addIntToArray creates the array on its first call and appends on later ones; on the
        // integer member i it raises.
        j.addIntToArray(QStringLiteral("arr"), 1);
        j.addIntToArray(QStringLiteral("arr"), 2);
        QCOMPARE(errorOf([&] { j.addIntToArray(QStringLiteral("i"), 1); }),
                 QStringLiteral("Fehlermeldung addIntToArray"));
        QCOMPARE(j.ToString(),
                 QStringLiteral(R"({"i":-5,"u":200,"ll":1099511627776,"f":0.25,"d":1E-7,"arr":[1,2]})"));
    }

    void addJsonCopiesOnlyStringsAndNumbers()
    {
        const tmyjson source(QStringLiteral(R"({"n":7,"s":"x","b":true,"o":{"q":1},"l":[1],"r":0.5})"));
        tmyjson j;
        j.addInt(QStringLiteral("first"), 0);
        // Only string and number members of source are appended after existing ones, numbers
        // turned into strings such as "7" and "0.5"; booleans, objects and arrays are dropped.
        j.addJson(source);
        QCOMPARE(j.ToString(), QStringLiteral(R"({"first":0,"n":"7","s":"x","r":"0.5"})"));
    }

    // Nodes handed to another document stay reachable through their wrappers, and wrappers can be
    // freed in any order (this test is also run under AddressSanitizer).
    void ownershipOfHandedOverNodes()
    {
        auto outer = std::make_unique<tmyjson>();
        // level wraps the nested node; after 50 more members, late still lands inside lvl, which
        // stays the first member.
        tmyjson level = outer->newLevel(QStringLiteral("lvl"));
        for (int i = 0; i < 50; ++i) // the outer object grows, the level keeps its place
            outer->addInt(QStringLiteral("k") + QString::number(i), i);
        level.addInt(QStringLiteral("late"), 1);
        QVERIFY(outer->ToString().startsWith(QStringLiteral(R"({"lvl":{"late":1},"k0":0)")));

        auto inner = std::make_unique<tmyjson>();
        inner->addString(QStringLiteral("x"), QStringLiteral("y"));
        // Handing inner's node to outer leaves inner unable to free it, and handing the same node
        // over a second time raises.
        outer->addJson(QStringLiteral("inner"), *inner);
        QVERIFY(!inner->freejson());
        QCOMPARE(errorOf([&] { outer->addJson(QStringLiteral("again"), *inner); }),
                 QStringLiteral("Json kann nicht hinzugefügt werden! again"));
        // The receiver is freed first, yet both inner and level stay writable afterwards.
        outer.reset(); // the receiver goes first ...
        inner->addInt(QStringLiteral("z"), 1);
        QCOMPARE(inner->ToString(), QStringLiteral(R"({"x":"y","z":1})")); // ... the node lives on
        level.addInt(QStringLiteral("after"), 2);

        tmyjson self;
        // A document cannot be added to itself, nor a root into its own child, which would form a
        // cycle; the failed attempt leaves root unchanged.
        QCOMPARE(errorOf([&] { self.addJson(QStringLiteral("me"), self); }),
                 QStringLiteral("Json kann nicht hinzugefügt werden! me"));
        tmyjson root;
        tmyjson child = root.newLevel(QStringLiteral("c"));
        QCOMPARE(errorOf([&] { child.addJson(QStringLiteral("loop"), root); }),
                 QStringLiteral("Json kann nicht hinzugefügt werden! loop"));
        QCOMPARE(root.ToString(), QStringLiteral(R"({"c":{}})"));
    }

    void listsAndTheirOwners()
    {
        // Each w hands its node to batch and is destroyed at the end of its iteration, yet batch
        // keeps all three objects.
        tmyjsonlist batch;
        for (int i = 1; i <= 3; ++i) {
            tmyjson w;
            w.addInt(QStringLiteral("value"), i * 100);
            w.addToList(batch);
            QVERIFY(!w.freejson());
        }
        QCOMPARE(batch.Count(), 3);
        QCOMPARE(batch.ToString(), QStringLiteral(R"([{"value":100},{"value":200},{"value":300}])"));
        // item counts from zero, so item(1) is the second object, with value 200.
        QCOMPARE(batch.item(1).getInteger(QStringLiteral("value")), 200);

        tmyjson doc;
        // addList hands batch to doc, giving it a parent; adding the same list a second time
        // raises.
        doc.addList(QStringLiteral("w"), batch);
        QVERIFY(batch.parent() && !batch.freelist());
        QCOMPARE(errorOf([&] { doc.addList(QStringLiteral("w2"), batch); }),
                 QStringLiteral("Liste kann nicht hinzugefügt werden! w2"));

        // A view changes the document; a copy does not.
        tmyjsonlist view = doc.getList(QStringLiteral("w"));
        // getList returns a view whose parent is doc's own object node, so changes through it
        // reach doc.
        QVERIFY(view.parent() == doc.obj().get());
        tmyjsonlist copy = doc.getListCopy(QStringLiteral("w"));
        tmyjson extra;
        extra.addInt(QStringLiteral("value"), 400);
        view.add(extra);
        copy.clear();
        QCOMPARE(doc.getList(QStringLiteral("w")).Count(), 4);
        QCOMPARE(copy.Count(), 0);
        // An index past the end raises with the index in the message.
        QCOMPARE(errorOf([&] { view.item(9); }), QStringLiteral("Unbekannte Liste 9"));

        // Clone goes through the text and is independent.
        tmyjson clone = doc.Clone();
        // updateInt replaces the list member, while the clone still holds all four items.
        doc.updateInt(QStringLiteral("w"), 0);
        QCOMPARE(clone.getList(QStringLiteral("w")).Count(), 4);
        QCOMPARE(doc.ToString(), QStringLiteral(R"({"w":0})"));
    }
};

// QTEST_GUILESS_MAIN gives main a QCoreApplication; the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestJson)
#include "test_json.moc"
