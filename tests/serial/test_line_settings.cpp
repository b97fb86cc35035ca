/*
 * Checks LineSettings::of, which turns a driver's earlier termios plus a baud rate, a flags word,
 * a parity letter and a bit count into the attributes to apply and the DTR and RTS levels. Every
 * case starts from busyDriver, a setup with nearly every option turned on, so each expected
 * cleared bit shows a setting was forced rather than inherited. Where the table expects CS7 or
 * B1200, the driver's values, the input was out of range and the old value was kept.
 */
#include "serial/LineSettings.h"

#include <QTest>

namespace {
// A driver left behind by another program: cooked, 7 bits odd mark parity, two stop bits, every kind
// of flow control, 1200 baud, reads waiting for input.
termios busyDriver()
{
    // Zero-initialised so every field not set below is 0.
    termios t{};
    t.c_iflag = ICRNL | ISTRIP | INPCK | IXON | IXOFF | IXANY;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    // PARENB with PARODD and CMSPAR is mark parity on Linux.
    t.c_cflag = CS7 | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 5;
    cfsetispeed(&t, B1200);
    cfsetospeed(&t, B1200);
    return t;
}

// The three bits that together encode parity, compared as one field.
constexpr tcflag_t parityMask = PARENB | PARODD | CMSPAR;
constexpr tcflag_t flowInputMask = INPCK | IXON | IXOFF | IXANY;
} // namespace

class LineSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void lineIsRawWithOneStopBitWhateverTheDriverHad()
    {
        // Arguments after the old attributes: baud, flags word, parity letter, data bits.
        const termios t = LineSettings::of(busyDriver(), 9600, 0, 'n', 8).attributes;
        QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
        QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
        QCOMPARE(t.c_iflag & (ICRNL | ISTRIP), tcflag_t(0));
        QCOMPARE(t.c_cflag & CSTOPB, tcflag_t(0));
        QCOMPARE(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
        // VMIN and VTIME of 0 make reads return at once with whatever has arrived.
        QCOMPARE(t.c_cc[VMIN], cc_t(0));
        QCOMPARE(t.c_cc[VTIME], cc_t(0));
    }

    void characterFormatAndRate_data()
    {
        QTest::addColumn<char>("parity");
        QTest::addColumn<qint32>("bits");
        QTest::addColumn<qint32>("baud");
        QTest::addColumn<tcflag_t>("parityBits");
        QTest::addColumn<tcflag_t>("size");
        QTest::addColumn<speed_t>("speed");

        QTest::newRow("chick balance 9600 8n")
            << 'n' << 8 << 9600 << tcflag_t(0) << tcflag_t(CS8) << speed_t(B9600);
        QTest::newRow("bird scale 115200 8n")
            << 'n' << 8 << 115200 << tcflag_t(0) << tcflag_t(CS8) << speed_t(B115200);
        QTest::newRow("even 7") << 'e' << 7 << 19200 << tcflag_t(PARENB) << tcflag_t(CS7) << speed_t(B19200);
        QTest::newRow("odd") << 'o' << 8 << 4800 << tcflag_t(PARENB | PARODD) << tcflag_t(CS8)
                             << speed_t(B4800);
        QTest::newRow("any other letter is mark")
            << 'm' << 8 << 9600 << parityMask << tcflag_t(CS8) << speed_t(B9600);
        QTest::newRow("upper case is another letter")
            << 'N' << 8 << 9600 << parityMask << tcflag_t(CS8) << speed_t(B9600);
        QTest::newRow("5 bits") << 'n' << 5 << 9600 << tcflag_t(0) << tcflag_t(CS5) << speed_t(B9600);
        QTest::newRow("6 bits") << 'n' << 6 << 9600 << tcflag_t(0) << tcflag_t(CS6) << speed_t(B9600);
        // 0x106 has low byte 6, so it selects CS6.
        QTest::newRow("only the low byte of Bit counts")
            << 'n' << 0x106 << 9600 << tcflag_t(0) << tcflag_t(CS6) << speed_t(B9600);
        // Sizes outside 5 to 8 leave the driver's CS7 in place.
        QTest::newRow("9 bits keep the driver's size")
            << 'n' << 9 << 9600 << tcflag_t(0) << tcflag_t(CS7) << speed_t(B9600);
        QTest::newRow("4 bits keep the driver's size")
            << 'n' << 4 << 9600 << tcflag_t(0) << tcflag_t(CS7) << speed_t(B9600);
        QTest::newRow("fastest rate")
            << 'n' << 8 << 4000000 << tcflag_t(0) << tcflag_t(CS8) << speed_t(B4000000);
        // 14400 has no speed constant, so the driver's B1200 stays.
        QTest::newRow("a rate without a constant keeps the driver's")
            << 'n' << 8 << 14400 << tcflag_t(0) << tcflag_t(CS8) << speed_t(B1200);
        QTest::newRow("rate 0 keeps the driver's")
            << 'n' << 8 << 0 << tcflag_t(0) << tcflag_t(CS8) << speed_t(B1200);
    }

    void characterFormatAndRate()
    {
        QFETCH(char, parity);
        QFETCH(qint32, bits);
        QFETCH(qint32, baud);

        const termios t = LineSettings::of(busyDriver(), baud, 0, parity, bits).attributes;
        QTEST(t.c_cflag & parityMask, "parityBits");
        QTEST(t.c_cflag & CSIZE, "size");
        QTEST(cfgetospeed(&t), "speed");
        // Input and output speeds must both be set to the same rate.
        QTEST(cfgetispeed(&t), "speed");
    }

    void flagsWord_data()
    {
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<tcflag_t>("input");
        QTest::addColumn<bool>("crtscts");
        QTest::addColumn<bool>("dtr");
        QTest::addColumn<bool>("rts");

        // A zero word turns off all flow control and drives both DTR and RTS low.
        QTest::newRow("0: no flow control, DTR and RTS off") << 0u << tcflag_t(0) << false << false << false;
        QTest::newRow("fParity checks parity") << 0x2u << tcflag_t(INPCK) << false << false << false;
        QTest::newRow("fOutxCtsFlow") << 0x4u << tcflag_t(0) << true << false << false;
        QTest::newRow("fDtrControl on") << 0x10u << tcflag_t(0) << false << true << false;
        // DTR handshake mode has no termios equivalent, so DTR is simply held on.
        QTest::newRow("fDtrControl handshake holds DTR on") << 0x20u << tcflag_t(0) << false << true << false;
        QTest::newRow("fOutX") << 0x100u << tcflag_t(IXON) << false << false << false;
        QTest::newRow("fInX") << 0x200u << tcflag_t(IXOFF) << false << false << false;
        QTest::newRow("fRtsControl on") << 0x1000u << tcflag_t(0) << false << false << true;
        // RTS handshake maps to CRTSCTS and also raises RTS.
        QTest::newRow("fRtsControl handshake") << 0x2000u << tcflag_t(0) << true << false << true;
        QTest::newRow("fRtsControl toggle holds RTS on") << 0x3000u << tcflag_t(0) << false << false << true;
        // These bits have no mapping here, so setting all of them leaves the line as with a zero
        // word.
        QTest::newRow("bits without an equivalent change nothing")
            << (0x1u | 0x8u | 0x40u | 0x80u | 0x400u | 0x800u | 0x4000u) << tcflag_t(0) << false << false
            << false;
        QTest::newRow("all bits") << 0x7FFFu << tcflag_t(INPCK | IXON | IXOFF) << true << true << true;
    }

    void flagsWord()
    {
        QFETCH(quint32, flags);

        const LineSettings line = LineSettings::of(busyDriver(), 9600, flags, 'n', 8);
        QTEST(line.attributes.c_iflag & flowInputMask, "input");
        QTEST(bool(line.attributes.c_cflag & CRTSCTS), "crtscts");
        QTEST(line.dtr, "dtr");
        QTEST(line.rts, "rts");
    }
};

// Runs every slot of LineSettingsTest and returns QTest's result, which main adds to its failure
// total.
int runLineSettingsTest(int argc, char* argv[])
{
    LineSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_line_settings.moc"
