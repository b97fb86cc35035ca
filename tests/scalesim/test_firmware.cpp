/*
 * Checks the simulated scale firmware against fixed scale states. Each test builds a ScaleState,
 * either from ScaleFixture or locally, and turns it into a MemoryImage whose pages are compared
 * byte by byte, or into a Firmware. The Firmware is fed raw request bytes through answer(), and
 * the returned telegrams are compared, along with the state the firmware changed. runFirmwareTest
 * is the entry point that main calls.
 */
#include "Firmware.h"
#include "MemoryImage.h"
#include "ScaleFixture.h"

#include <QDateTime>
#include <QTest>

using namespace ScaleSim;
using ScaleFixture::bytes;

namespace {

// A four-byte record with every bit set, which is how an erased record appears in a page.
const QByteArray Erased(4, char(0xFF));

// Folds width bytes, most significant first. For example, bytes 01 02 with width 2 give 0x0102 =
// 258.
quint32 bigEndian(const QByteArray& bytes, int offset, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | quint8(bytes[offset + i]);
    return value;
}

// Seventeen one-weighing series, one every 100 s from t = 1000, ids 1 to 17.
ScaleState manySeries()
{
    ScaleState state;
    for (int i = 0; i < 17; ++i) {
        // Series 16 therefore starts at 2500 and series 17 at 2600, which the list rows below rely
        // on.
        const qint64 start = 1000 + 100 * i;
        state.series.append({.id = quint16(i + 1), .start = start, .weighings = {{start, 1000, 1}}});
    }
    return state;
}

} // namespace

class FirmwareTest : public QObject
{
    Q_OBJECT

private slots:
    void memoryImageHoldsTheRecordsAtTheirAddresses()
    {
        const MemoryImage image(ScaleFixture::twoSeries());

        // Nothing lies below the series base at 0x100, so the first page stays zero.
        QCOMPARE(image.page(0x000000), QByteArray(128, '\0'));
        // Start block, date block of the first weighing's day, a marker whenever the animals change, a
        // new date block after midnight (weights of the new day begin with 00), the page's rest erased.
        QCOMPARE(image.page(0x000100), bytes("F0000007 F1024D84 A8BB05DC F2020000 A8BD0C1C A8BF0B54"
                                             "F1024D85 F2010000 000205E6") +
                                           QByteArray(92, char(0xFF)));
        // Series 8 has 40 weighings with no animal marker. Its first page holds the start block, a
        // date block and 30 weights, 32 records in all, so the last record of that page is weight
        // 30.
        const QByteArray second = image.page(0x000180);
        QCOMPARE(second.left(16), bytes("F0000008 F1024D85 3F4803E8 3F4D03E9"));
        QCOMPARE(second.right(4), bytes("3FD90405"));
        // Series 8 goes on in the next page; after its last weight comes the empty record.
        const QByteArray third = image.page(0x000200);
        // The remaining 10 weights take offsets 0x00 to 0x27. The last weight is at 0x24, the
        // empty record at 0x28, and zeros follow from 0x2C.
        QCOMPARE(third.left(4), bytes("3FDE0406"));
        QCOMPARE(third.mid(0x24, 8), bytes("400B040F 00000000"));
        QCOMPARE(third.mid(0x2C), QByteArray(128 - 0x2C, '\0'));
        QCOMPARE(image.page(0xFFFF80), QByteArray(128, '\0'));
    }

    void seriesOwnTheirPages_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<int>("id");
        // seriesIdAt gives no owner below the base or past series 8's second page, which ends at
        // 0x27F.
        QTest::newRow("below the base") << 0x000080u << -1;
        QTest::newRow("first series") << 0x000100u << 7;
        QTest::newRow("inside the first page") << 0x000110u << 7;
        QTest::newRow("second series") << 0x000180u << 8;
        QTest::newRow("its second page") << 0x000200u << 8;
        QTest::newRow("beyond the data") << 0x000280u << -1;
    }
    void seriesOwnTheirPages()
    {
        QFETCH(quint32, address);
        QFETCH(int, id);
        const std::optional<quint16> owner = MemoryImage(ScaleFixture::twoSeries()).seriesIdAt(address);
        // No owner is mapped to -1 so that every row compares plain ints.
        QCOMPARE(owner ? int(*owner) : -1, id);
    }

    void erasedRecordsLeaveTheWeightsAlone_data()
    {
        QTest::addColumn<bool>("sprinkle");
        QTest::newRow("clean memory") << false;
        QTest::newRow("erased records") << true;
    }
    void erasedRecordsLeaveTheWeightsAlone()
    {
        QFETCH(bool, sprinkle);
        ScaleState state = ScaleFixture::twoSeries();
        state.sprinkleErased = sprinkle;
        const MemoryImage image(state);

        // Placements come in the same order as state.series. The weight count must match whether
        // or not erased records were sprinkled, because readSeries skips them.
        for (int i = 0; i < state.series.size(); ++i) {
            const MemoryImage::Placement& placement = image.placements()[i];
            QCOMPARE(placement.weights, state.series[i].weighings.size());
            const ScaleFixture::Reading reading = ScaleFixture::readSeries(image, placement.address);
            QCOMPARE(reading.id, state.series[i].id);
            QCOMPARE(reading.weighings, ScaleFixture::describe(state.series[i].weighings));
        }
        // Series 8's two pages are scanned as four-byte records; an erased one is expected only
        // when the state was sprinkled.
        const QByteArray series8 = image.page(0x180) + image.page(0x200);
        bool erased = false;
        for (int offset = 0; offset < series8.size() && !erased; offset += 4)
            erased = series8.mid(offset, 4) == Erased;
        QCOMPARE(erased, sprinkle);
    }

    void seriesListComesInTelegramsOfFifteen_data()
    {
        QTest::addColumn<quint32>("from");
        QTest::addColumn<QList<int>>("recordsPerTelegram");
        QTest::addColumn<int>("firstId");
        // With 17 series, one telegram takes 15 records and a second takes the remaining 2.
        QTest::newRow("everything") << 0u << QList<int>{15, 2} << 1;
        // A series is listed when its start is at or after the requested time, so 2500 lists
        // series 16 and 17.
        QTest::newRow("a start equal to the time is listed") << 2500u << QList<int>{2} << 16;
        QTest::newRow("one second later it is not") << 2501u << QList<int>{1} << 17;
        // Even with no series to list, the opening and closing telegrams still come.
        QTest::newRow("nothing that new") << 2601u << QList<int>{} << 0;
    }
    void seriesListComesInTelegramsOfFifteen()
    {
        QFETCH(quint32, from);
        QFETCH(QList<int>, recordsPerTelegram);
        QFETCH(int, firstId);
        Firmware firmware(manySeries());
        // The request is G followed by the time as four bytes, most significant first.
        QByteArray request("G");
        for (int shift = 24; shift >= 0; shift -= 8)
            request.append(char(from >> shift));

        const QList<QByteArray> answers = firmware.answer(request);
        // Expected: one opening telegram, the list telegrams, and one closing telegram.
        QCOMPARE(answers.size(), recordsPerTelegram.size() + 2);
        QCOMPARE(answers.first(), bytes("4700"));
        QCOMPARE(answers.last(), bytes("4702"));
        int id = firstId;
        for (int t = 0; t < recordsPerTelegram.size(); ++t) {
            const QByteArray& list = answers[t + 1];
            QCOMPARE(list.left(2), bytes("4701"));
            QCOMPARE(int(quint8(list[2])), recordsPerTelegram[t]);
            // A list telegram has a three-byte head and then 16 bytes per record.
            QCOMPARE(list.size(), 3 + 16 * recordsPerTelegram[t]);
            for (int r = 0; r < recordsPerTelegram[t]; ++r, ++id) {
                // Each record holds the id at 0–1, the start at 2–5 and a three-byte address at 7.
                // For example, id 2 gives start 1100 and address 0x180.
                QCOMPARE(bigEndian(list, 3 + 16 * r, 2), quint32(id));
                QCOMPARE(bigEndian(list, 3 + 16 * r + 2, 4), quint32(1000 + 100 * (id - 1)));
                // Every series fills one page of its own.
                QCOMPARE(bigEndian(list, 3 + 16 * r + 7, 3), quint32(0x100 + 0x80 * (id - 1)));
            }
        }
    }

    void writesChangeTheScale()
    {
        Firmware firmware(ScaleFixture::twoSeries());
        // A serial write is acknowledged, and reading the serial afterwards returns the bytes just
        // written.
        QCOMPARE(firmware.answer(bytes("5301 06 414231323334")), QList<QByteArray>{bytes("530101")});
        QCOMPARE(firmware.answer(bytes("5300")), QList<QByteArray>{bytes("5300 06 414231323334")});

        // With refuseSerialWrite set, the next write gets a different answer and the stored serial
        // keeps its earlier value.
        firmware.state().refuseSerialWrite = true;
        QCOMPARE(firmware.answer(bytes("5301 04 58585858")), QList<QByteArray>{bytes("530100")});
        QCOMPARE(firmware.state().serial, QStringLiteral("AB1234"));

        QCOMPARE(firmware.answer(bytes("5001 05 1E 01 01 00 02 05DC")), QList<QByteArray>{bytes("5001")});
        // Only the settable fields change; calibration and converter values stay.
        QCOMPARE(
            firmware.answer(bytes("5000")),
            QList<QByteArray>{bytes("5000 A10E 1FB0 2710 0000 01 00 01 1E 02 00 000147AE 000030E5 05 05DC")});
        // A settings write cut short produces no answer telegram at all.
        QCOMPARE(firmware.answer(bytes("5001 05 1E 01")), QList<QByteArray>{});
    }

    void clockFollowsTheComputerAtItsOffset()
    {
        ScaleState state;
        state.zone = 1;
        // The scale clock runs 400 s behind the computer. Before and after are sampled around each
        // call because a second may tick over during it.
        state.clockOffset = -400;
        Firmware firmware(state);
        const auto clockOf = [](const QByteArray& answer) { return qint64(bigEndian(answer, 2, 4)); };

        // Both forms of the clock request must give the same kind of answer.
        for (const QByteArray& request : {bytes("55"), bytes("5500")}) {
            const qint64 before = QDateTime::currentSecsSinceEpoch();
            const QList<QByteArray> answers = firmware.answer(request);
            const qint64 after = QDateTime::currentSecsSinceEpoch();
            QCOMPARE(answers.size(), 1);
            QCOMPARE(answers[0].left(2), bytes("5501"));
            QVERIFY(clockOf(answers[0]) >= before - 400 && clockOf(answers[0]) <= after - 400);
        }

        const qint64 before = QDateTime::currentSecsSinceEpoch();
        // Setting the clock makes the answer report close to 1700000000. The zone becomes -2, and
        // the offset becomes 1700000000 minus the computer's time, bounded by the two samples.
        const QList<QByteArray> set = firmware.answer(bytes("5501 FE 6553F100"));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(set.size(), 1);
        QCOMPARE(set[0].left(2), bytes("55FE"));
        QVERIFY(clockOf(set[0]) >= 1700000000 && clockOf(set[0]) <= 1700000000 + after - before);
        QCOMPARE(firmware.state().zone, qint8(-2));
        QVERIFY(firmware.state().clockOffset <= 1700000000 - before);
        QVERIFY(firmware.state().clockOffset >= 1700000000 - after);
    }
};

// Returns the failure count from qExec, which main adds to those of the other test classes.
int runFirmwareTest(int argc, char* argv[])
{
    FirmwareTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_firmware.moc"
