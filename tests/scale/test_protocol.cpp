/*
 * Checks the scale's serial protocol without a scale attached. Commands are framed as telegrams of
 * STX, a one-byte LEN, the payload and a checksum that brings the byte sum to zero. The checks
 * then feed wire bytes one at a time into TelegramReceiver and compare the payloads it hands back.
 * Answers are parsed into optional values that are empty when a length does not match. PageDecoder
 * turns 128-byte memory pages into weight rows, asking for the next address until the series ends.
 * The remaining tests cover the byte trace, version ordering, page retry timing and entered text.
 */
#include "scale/ByteTrace.h"
#include "scale/PageDecoder.h"
#include "scale/PageRetry.h"
#include "scale/ParameterForm.h"
#include "scale/ReadoutFlow.h"
#include "scale/ScaleProtocol.h"
#include "scale/Telegram.h"

#include <QtTest>

namespace {

QByteArray hex(const char* text)
{
    // Spaces only aid reading; fromHex needs the bare digits, so "02 01" becomes the two bytes
    // 0x02 0x01.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A 128-byte page from records written as hex words; the rest is zero.
QByteArray pageOf(const QStringList& records)
{
    QByteArray page;
    for (const QString& r : records)
        page += hex(r.toLatin1());
    // Pads the records with zeros to a full page; records past 128 bytes would be cut off by the
    // same resize.
    page.resize(128, '\0');
    return page;
}

QList<QByteArray> receiveAll(const QByteArray& stream)
{
    QList<QByteArray> payloads;
    // The callback collects each payload the receiver accepts, so the returned list keeps arrival
    // order.
    TelegramReceiver receiver([&](const QByteArray& p) { payloads << p; });
    for (char c : stream)
        receiver.feed(quint8(c));
    return payloads;
}

} // namespace

class TestProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsOnTheWire_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("telegram");
        // Worked checksum: 02 + 01 + 56 = 59, and 59 + A7 = 100, which is zero in a byte.
        QTest::newRow("version") << ScaleCommand::readVersion() << hex("02 01 56 A7");
        QTest::newRow("serial number") << ScaleCommand::readSerial() << hex("02 02 53 00 A9");
        QTest::newRow("clock") << ScaleCommand::readClock() << hex("02 01 55 A8");
        // The start time travels as four big-endian bytes, so 1 becomes 00 00 00 01.
        QTest::newRow("list from time 1") << ScaleCommand::listSeries(1) << hex("02 05 47 00 00 00 01 B1");
        // The page address takes three big-endian bytes after 69; the sum 02 + 04 + 69 + 01 + 23 +
        // 45 = D8 needs 28 to reach 100.
        QTest::newRow("page at 0x012345") << ScaleCommand::readPage(0x012345) << hex("02 04 69 01 23 45 28");
        ScaleParameters p;
        p.abweichung = 5;
        p.timeout = 30;
        p.betriebsart = 1;
        p.beep = 1;
        p.debugMode = 0;
        p.zwangstara = 2;
        p.mindestgewicht = 1500;
        // Field order on the wire: 05 is abweichung, 1E is timeout 30, then betriebsart, beep,
        // debugMode, zwangstara 2, and 05 DC is mindestgewicht 1500.
        QTest::newRow("write parameters")
            << ScaleCommand::writeParameters(p) << Telegram::frame(hex("50 01 05 1E 01 01 00 02 05 DC"));
        QTest::newRow("write serial AB1234")
            << ScaleCommand::writeSerial("AB1234") << Telegram::frame(hex("53 01 06 41 42 31 32 33 34"));
        // A zone of -5 goes out as the two's-complement byte FB, followed by the time in four
        // big-endian bytes.
        QTest::newRow("set clock") << ScaleCommand::setClock(-5, 0x5F000000)
                                   << Telegram::frame(hex("55 01 FB 5F 00 00 00"));
    }
    void commandsOnTheWire()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, telegram);
        QCOMPARE(Telegram::frame(payload), telegram);
        quint8 sum = 0;
        for (char c : telegram)
            sum += quint8(c);
        // Summing every byte of a framed telegram, STX and checksum included, must give zero.
        QCOMPARE(sum, quint8(0));
        QCOMPARE(receiveAll(telegram), QList<QByteArray>{payload});
    }

    void receiverCutsTelegramsOutOfNoise()
    {
        QByteArray bad = Telegram::frame("V1.9.2");
        // Raising the checksum byte by one is enough to make the frame fail.
        bad[bad.size() - 1] = char(bad.back() + 1);
        // The payload G 02 carries an STX byte inside it; it must still arrive whole, so an STX
        // inside a counted payload does not start a new frame.
        const QByteArray stream = hex("FF 13 37") + bad + hex("02 00 55") + Telegram::frame("S") +
                                  hex("00 41") + Telegram::frame(QByteArray("G\x02", 2));
        // The wrong checksum and the empty telegram are dropped; what follows still arrives.
        QCOMPARE(receiveAll(stream), (QList<QByteArray>{"S", QByteArray("G\x02", 2)}));
        QVERIFY(Telegram::frame(QByteArray()).isEmpty());

        // An STX in the noise opens a false frame whose LEN swallows the real telegram behind it;
        // the real one is found once the false frame fails its checksum.
        const QByteArray version = Telegram::frame("V1.9.2");
        // STX with LEN 05 swallows five bytes of the real telegram, and its checksum fails. The
        // receiver must then look again from the bytes after the false STX, or both real telegrams
        // would be lost.
        QCOMPARE(receiveAll(hex("13 02 05") + version + Telegram::frame("S")),
                 (QList<QByteArray>{"V1.9.2", "S"}));
        QCOMPARE(receiveAll(hex("02 02") + version), QList<QByteArray>{"V1.9.2"});
        // A false frame longer than what follows holds the telegram until the line goes quiet.
        QList<QByteArray> held;
        TelegramReceiver receiver([&](const QByteArray& p) { held << p; });
        // LEN F0 asks for 240 bytes, more than will ever come, so nothing can be delivered until
        // the receiver is told the line is quiet.
        for (char c : hex("02 F0 13") + version)
            receiver.feed(quint8(c));
        QCOMPARE(held.size(), 0);
        receiver.lineQuiet();
        QCOMPARE(held, QList<QByteArray>{"V1.9.2"});
        QCOMPARE(receiver.com_var(), 0);
        // A 256-byte payload cannot be described by a one-byte LEN, so frame returns nothing.
        QVERIFY(Telegram::frame(QByteArray(256, 'x')).isEmpty());
    }

    void answersAreCheckedBeforeUse()
    {
        // Serial answer layout: 53 00, then a length byte, then that many characters.
        QCOMPARE(ScaleAnswer::serialNumber(hex("53 00 04") + "1234"), std::optional<QByteArray>("1234"));
        QVERIFY(!ScaleAnswer::serialNumber(hex("53 00 03") + "123"));  // fewer than 4 characters
        QVERIFY(!ScaleAnswer::serialNumber(hex("53 00 09") + "1234")); // cut short

        // Worked record: 00 2A is id 42, 5F000000 the start, FE zone -2, 00 01 00 the address, 03
        // E8 the count 1000, and 00 00 00 07 the house.
        const QByteArray record = hex("00 2A 5F 00 00 00 FE 00 01 00 03 E8 00 00 00 07");
        const auto one = ScaleAnswer::seriesRecords(hex("47 01 01") + record);
        QVERIFY(one);
        QCOMPARE(one->size(), 1);
        const SeriesListRecord r = one->first();
        QCOMPARE(r.id, 42);
        QCOMPARE(r.start, 0x5F000000u);
        QCOMPARE(r.zone, qint8(-2));
        QCOMPARE(r.address, 0x000100u);
        QCOMPARE(r.count, 1000);
        QCOMPARE(r.house, 7u);
        QCOMPARE(ScaleAnswer::seriesRecords(hex("47 01 00"))->size(), 0);
        // A record count that promises more than the answer carries rejects the whole answer
        // rather than returning a partial list.
        QVERIFY(!ScaleAnswer::seriesRecords(hex("47 01 02") + record)); // claims two, carries one

        QByteArray block = hex("50 00") + hex("03 E8 00 64 07 D0 00 C8") + hex("01 01 01 1E 02 00") +
                           hex("00 01 86 A0 00 00 27 10") + hex("07") + hex("05 DC");
        const auto p = ScaleAnswer::parameters(block);
        QVERIFY(p);
        QCOMPARE(p->kalXMax, 1000);
        QCOMPARE(p->kalYMin, 200);
        QCOMPARE(p->timeout, 30);
        QCOMPARE(p->zwangstara, 2);
        QCOMPARE(p->ad1kg, 100000u);
        QCOMPARE(p->adTara, 10000u);
        QCOMPARE(p->abweichung, 7);
        QCOMPARE(p->mindestgewicht, 1500);
        // One byte short of the full block is enough to reject the parameters.
        block.chop(1);
        QVERIFY(!ScaleAnswer::parameters(block));
        // A page answer carries 128 data bytes; 127 is refused.
        QVERIFY(!ScaleAnswer::page(hex("69 00 01 00") + QByteArray(127, '\0')));
        QVERIFY(!ScaleAnswer::clock(hex("55 01 00 00")));
    }

    void pagesDecodeIntoWeighings()
    {
        // Series 42 from 2020-07-01 (day 18444) in zone +2; the second page continues the first.
        SeriesListRecord record{42, 18444u * 86400 + 3600, 2, 0x100, 6, 7};
        PageDecoder decoder;
        decoder.start(record);
        // F0 opens the series with id 2A (42), F1 sets zone 2 and day 480C (18444), and 0E 10 03
        // E8 is time 0E10 with weight 03E8 (1000 g).
        QStringList first{"F0 00 00 2A", "F1 02 48 0C", "0E 10 03 E8", "F2 05 00 00", "F2 02 00 00",
                          "0E 11 08 98", "FF FF FF FF", "F2 00 00 00", "0E 12 04 B0"};
        while (first.size() < 31)
            first << "FF FF FF FF";
        // A page holds 32 four-byte slots, so this marker sits in the last slot with no weighing
        // left on its page.
        first << "F2 03 00 00"; // a marker in the last slot carries over to the next page
        QCOMPARE(decoder.decode({0x100, pageOf(first)}), PageDecoder::Outcome::NextPage);
        // The next page follows directly: 0x100 + 128 = 0x180.
        QCOMPARE(decoder.nextAddress(), 0x180u);
        // A repeated answer for the page already used must not add rows twice.
        QCOMPARE(decoder.decode({0x100, pageOf({"0E 13 04 B0"})}), PageDecoder::Outcome::Ignored); // stale
        QCOMPARE(
            decoder.decode({0x180, pageOf({"0E 13 0B B8", "F1 03 48 0D", "00 05 03 E8", "00 00 00 00"})}),
            PageDecoder::Outcome::Complete);
        QCOMPARE(decoder.testseries_mode(), 255);

        const QList<WeightRow>& rows = decoder.rows();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0].gewicht, 1000);
        // The stored time is doubled, 3600 × 2 = 7200. Day 18444 + 7200 s + zone 2 h gives 04:00
        // UTC.
        QCOMPARE(rows[0].zeit, 0x0E10 * 2);
        QCOMPARE(rows[0].multitier, 1);
        QCOMPARE(rows[0].zeitstempel, QDateTime(QDate(2020, 7, 1), QTime(4, 0), QTimeZone::utc()));
        // The third slot of the page at 0x100 lies at 0x100 + 2 × 4.
        QCOMPARE(rows[0].addr, 0x108u);
        QCOMPARE(rows[0].data, hex("0E 10 03 E8"));
        QCOMPARE(rows[1].multitier, 2); // of two markers in a row the later counts
        QCOMPARE(rows[2].multitier, 1); // a count of 0 means one bird
        QCOMPARE(rows[3].multitier, 3); // the marker at the end of the first page
        QCOMPARE(rows[3].nr, 4);
        // After the date block: the next day, zone +3.
        QCOMPARE(rows[4].zeitstempel, QDateTime(QDate(2020, 7, 2), QTime(3, 0, 10), QTimeZone::utc()));
        // Row 4 on the second page: day 480D (18445), time 5 doubled to 10 s, zone 3 gives
        // 03:00:10. ut leaves the zone out: 18445 × 86400 + 10.
        QCOMPARE(rows[4].tz, 3);
        QCOMPARE(rows[4].ut, qint64(18445) * 86400 + 10);
    }

    void pageDecoderStopsAtTheEndOrTheExpectedCount()
    {
        SeriesListRecord record{7, 86400 * 100, 0, 0, 2, 1};
        PageDecoder decoder;
        decoder.start(record);
        QCOMPARE(decoder.decode({0, pageOf({"F0 00 00 07", "00 10 00 64", "00 11 00 65"})}),
                 PageDecoder::Outcome::Complete);
        QCOMPARE(decoder.rows().size(), 2);
        // No date block: the day comes from the series' start.
        QCOMPARE(decoder.rows()[0].zeitstempel.date(), QDate(1970, 4, 11));

        record.count = 50;
        decoder.start(record);
        // All bytes from offset 8 on become FF, empty slots, so the page ends without finishing 50
        // weighings and the decoder asks for more.
        QCOMPARE(decoder.decode(
                     {0, pageOf({"F0 00 00 07", "00 10 00 64"}).replace(8, 120, QByteArray(120, '\xff'))}),
                 PageDecoder::Outcome::NextPage);
        // A later page that begins with an empty record ends the series with what was decoded.
        QCOMPARE(decoder.decode({0x80, pageOf({})}), PageDecoder::Outcome::Complete);
        QCOMPARE(decoder.rows().size(), 1);

        decoder.start(record);
        // The start block names id 8 while the record expects 7.
        QCOMPARE(decoder.decode({0, pageOf({"F0 00 00 08"})}), PageDecoder::Outcome::WrongSeriesId);
        QCOMPARE(decoder.testseries_mode(), 0);
        // A page whose first slot is not an F0 start block is refused.
        QCOMPARE(decoder.decode({0, pageOf({"0E 10 03 E8"})}), PageDecoder::Outcome::StartBlockMissing);
    }

    void savedTraceReplaysIntoTheReceiver()
    {
        ByteTrace trace;
        int number = 0;
        TelegramReceiver receiver([&](const QByteArray&) {
            trace.telegramComplete();
            ++number;
        });
        const QByteArray stream =
            hex("13") + Telegram::frame("V1.9.2") + Telegram::frame(hex("53 00 04") + "AB12");
        for (char c : stream) {
            // A byte begins a telegram only when the receiver is idle and the byte is STX, the
            // same rule the receiver itself follows.
            const bool starts = receiver.com_var() == 0 && c == Telegram::STX;
            trace.received(quint8(c), starts, number + 1);
            receiver.feed(quint8(c));
        }
        // Telegram 1 begins at its STX with LEN 06, the six characters of V1.9.2. The noise byte
        // before it is traced but not framed.
        QVERIFY(trace.receivedText().contains("1: 02 06 56 31"));
        QVERIFY(trace.receivedText().contains("\n2: 02 07 53"));
        // Parsing the saved text gives back every byte, noise included, so a trace can be replayed
        // as received.
        QCOMPARE(ByteTrace::parse(trace.receivedText()), stream);
        QCOMPARE(receiveAll(ByteTrace::parse(trace.receivedText())).size(), 2);
    }

    void versionsCompareByTheirDigits_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("older");
        QTest::newRow("V1.10.0") << "V1.10.0" << false;
        // V2.0 counts as older than V1.8.0 while V1.10.0 does not, so the order is not the usual
        // part-by-part comparison.
        QTest::newRow("V2.0") << "V2.0" << true;
        QTest::newRow("V1.7.9") << "V1.7.9" << true;
        QTest::newRow("V1.8.0") << "V1.8.0" << false;
        QTest::newRow("V1.9.2") << "V1.9.2" << false;
    }
    void versionsCompareByTheirDigits()
    {
        QFETCH(QString, version);
        QTEST(ScaleSession::versionNumber(version) < ScaleSession::versionNumber("V1.8.0"), "older");
    }

    // The wait for a page counts down from 50 ticks and starts again with every page. Rows: the
    // ticks left, the tick of the series' last repeated request, whether the page is asked again.
    void pageIsAskedAgainAfterEachSilentSecond_data()
    {
        QTest::addColumn<int>("ticksLeft");
        QTest::addColumn<int>("lastAskedAt");
        QTest::addColumn<bool>("due");
        QTest::newRow("page just asked for") << 50 << 50 << false;
        QTest::newRow("less than a second") << 41 << 50 << false;
        QTest::newRow("first second") << 40 << 50 << true;
        QTest::newRow("between the seconds") << 35 << 40 << false;
        QTest::newRow("second second") << 30 << 40 << true;
        QTest::newRow("third second") << 20 << 30 << true;
        // Only three repeats are made per silent wait: the 10-tick mark gets none even though a
        // second has passed.
        QTest::newRow("fourth second: three were enough") << 10 << 20 << false;
        QTest::newRow("wait over") << 0 << 20 << false;
        // The wait started again after a page, the series had its first repeated request already.
        QTest::newRow("later silence, first second used") << 40 << 40 << false;
        QTest::newRow("later silence, second second") << 30 << 40 << true;
    }
    void pageIsAskedAgainAfterEachSilentSecond()
    {
        QFETCH(int, ticksLeft);
        QFETCH(int, lastAskedAt);
        QTEST(PageRetry::due(ticksLeft, lastAskedAt), "due");
    }

    // A whole silent wait: three repeated requests, after one, two and three seconds.
    void silentWaitAsksThreeTimes()
    {
        QList<int> askedAt;
        // Starting from WaitTicks, with 50 ticks per wait as the table above uses, the loop should
        // find the 40, 30 and 20 marks.
        int last = PageRetry::WaitTicks;
        for (int left = PageRetry::WaitTicks - 1; left > 0; --left) {
            if (PageRetry::due(left, last)) {
                askedAt << left;
                last = left;
            }
        }
        QCOMPARE(askedAt, (QList<int>{40, 30, 20}));
    }

    void timezoneFieldKeepsItsRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // 13 lies outside -12 to 12, so the key that made it is dropped and 1 remains.
        QTest::newRow("13 loses its last digit") << "13"
                                                 << "1";
        QTest::newRow("-13 likewise") << "-13"
                                      << "-1";
        QTest::newRow("12 stays") << "12"
                                  << "12";
        QTest::newRow("-12 stays") << "-12"
                                   << "-12";
        // A lone minus stays as typed so the user can go on to enter a number.
        QTest::newRow("a lone minus counts as 0") << "-"
                                                  << "-";
        QTest::newRow("empty") << ""
                               << "";
    }
    void timezoneFieldKeepsItsRange()
    {
        QFETCH(QString, typed);
        QTEST(ParameterForm::timezoneAfterKey(typed), "kept");
    }

    void enteredDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("ISO") << "2026-03-01 00:00:00" << QDate(2026, 3, 1);
        QTest::newRow("dotted") << "01.03.2026" << QDate(2026, 3, 1);
        // A two-digit year 26 is read as 2026.
        QTest::newRow("two-digit year") << "01.03.26 00:00:00" << QDate(2026, 3, 1);
        // Text that does not parse yields an invalid QDate, whose date() is also null.
        QTest::newRow("not a date") << "gestern 00:00:00" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void enteredDates()
    {
        QFETCH(QString, text);
        QTEST(ReadoutFlow::parseEnteredDate(text).date(), "date");
    }
};

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
