// Recorded conversations with the scale, replayed through the link: the program must send what it
// sent when the trace was recorded, and store what it stored then. tests/scale/traces/README.md says
// how the traces were made.
#include "DialogResponder.h"
#include "PtyPair.h"
#include "ScaleTrace.h"
#include "SqlRows.h"
#include "TempProgramHome.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "scale/ReadoutFlow.h"
#include "scale/ScaleLink.h"
#include "serial/SerialPortList.h"

#include <QSocketNotifier>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>
#include <unistd.h>

using ScaleSim::ScaleTrace;
using Kind = ScaleTrace::Event::Kind;

namespace {

// Plays the scale from a trace. What the program writes arrives on a pseudo-terminal bound as the
// scale's port and is checked against the recorded bytes; once a request is complete, the recorded
// answer goes in through ScaleLink::replay, and a recorded hang-up takes the pseudo-terminal away.
class TracePlayer : public QObject
{
public:
    TracePlayer(const ScaleTrace& trace, ScaleLink& link, const QString& mapFile, int com)
        : m_events(trace.events), m_link(link), m_device(std::make_unique<PtyPair>())
    {
        m_device->bind(mapFile, com);
        m_notifier = std::make_unique<QSocketNotifier>(m_device->masterFd(), QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &TracePlayer::readProgram);
    }

    bool valid() const { return m_device && m_device->isValid(); }
    bool finished() const { return m_next == m_events.size(); }
    // Where the program left the recording: empty while it says what the trace says.
    const QString& mismatch() const { return m_mismatch; }

private:
    void readProgram()
    {
        char buffer[512];
        const ssize_t n = ::read(m_device->masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n && m_mismatch.isEmpty(); ++i)
            take(buffer[i]);
    }

    void take(char byte)
    {
        if (finished() || m_events[m_next].kind != Kind::Sent) {
            m_mismatch = QStringLiteral("event %1: the program sent %2 where the trace has it wait")
                             .arg(m_next)
                             .arg(quint8(byte), 2, 16, QLatin1Char('0'));
            return;
        }
        const QByteArray& expected = m_events[m_next].bytes;
        if (byte != expected[m_matched]) {
            m_mismatch = QStringLiteral("event %1, byte %2: the program sent %3, the trace has %4")
                             .arg(m_next)
                             .arg(m_matched)
                             .arg(quint8(byte), 2, 16, QLatin1Char('0'))
                             .arg(quint8(expected[m_matched]), 2, 16, QLatin1Char('0'));
            return;
        }
        if (++m_matched < expected.size())
            return;
        m_matched = 0;
        ++m_next;
        // The scale's part follows until its next request.
        while (!finished() && m_events[m_next].kind != Kind::Sent) {
            const ScaleTrace::Event& event = m_events[m_next++];
            if (event.kind == Kind::Answered) {
                m_link.replay(event.bytes);
            } else {
                m_notifier.reset();
                m_device.reset(); // the line goes and its port with it
                return;
            }
        }
    }

    QList<ScaleTrace::Event> m_events;
    ScaleLink& m_link;
    std::unique_ptr<PtyPair> m_device;
    std::unique_ptr<QSocketNotifier> m_notifier;
    qsizetype m_next = 0;
    qsizetype m_matched = 0;
    QString m_mismatch;
};

QList<QStringList> rows(const Tdm& dm, const QString& sql)
{
    return sqlRows(dm.con(), sql);
}

} // namespace

Q_DECLARE_METATYPE(ReadoutFlow::Result)

class TestReplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void replayedTraceStoresWhatWasRecorded_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ReadoutFlow::Result>("result");
        // Per stored series: id, house, date, count, sum of the weights, birds.
        QTest::addColumn<QList<QStringList>>("series");

        const QStringList first{"1", "3", "2026-03-01 07:00:00", "40", "60780", "40"};
        const QStringList second{"2", "3", "2026-03-02 07:00:00", "100", "243382", "101"};
        const QStringList third{"3", "5", "2026-03-03 02:58:00", "5", "12450", "10"};
        QTest::newRow("a normal read-out")
            << "normal.trace" << ReadoutFlow::Result::Stored << QList<QStringList>{first, second, third};
        QTest::newRow("line noise with STX bytes in it")
            << "noise-stx.trace" << ReadoutFlow::Result::Stored << QList<QStringList>{first, second, third};
        // The line goes in the middle of the second series: the first one stays, nothing of the
        // second is stored, and the third is left for the next read-out.
        QTest::newRow("hung up mid-series")
            << "hangup.trace" << ReadoutFlow::Result::Interrupted << QList<QStringList>{first};
    }

    void replayedTraceStoresWhatWasRecorded()
    {
        QFETCH(QString, file);
        QFETCH(ReadoutFlow::Result, result);
        QFETCH(QList<QStringList>, series);
        QString error;
        const auto trace = ScaleTrace::load(QStringLiteral(KORVA_TRACE_DIR "/") + file, &error);
        QVERIFY2(trace, qPrintable(error));

        TempProgramHome home;
        home.settings().setComPort(QStringLiteral("COM7"));
        // The answers scale-cli gave when the trace was recorded ("readout --all --port COM7"). The
        // recorded clock is old by now: leave it.
        DialogResponder dialogs;
        dialogs.answerFor("newScale", mrAll);
        dialogs.answerFor("clock", mrNo);
        dialogs.answerFor("saveNew", mrYes);
        dialogs.answerFor("interrupted", mrCancel);
        dialogs.answerFor("communicationError", mrCancel);
        dialogs.answerFor("noSerial", mrCancel);
        Tdm dm(home.home());
        SerialPortList ports(home.filePath("comports.ini"));
        ScaleLink link(ports, dm.Protokoll1);
        TracePlayer player(*trace, link, home.filePath("comports.ini"), 7);
        QVERIFY(player.valid());
        ReadoutFlow flow(dm, link);
        flow.firstReadout = true;
        flow.activate();
        const ReadoutFlow::Result got = flow.result();
        flow.close();

        QVERIFY2(player.mismatch().isEmpty(), qPrintable(player.mismatch()));
        QVERIFY(player.finished());
        QCOMPARE(got, result);
        QCOMPARE(rows(dm,
                      "SELECT t.testseries_id, t.houses_id, t.date, count(m._id), sum(m.value), sum(m.mt) "
                      "FROM testseries t JOIN measurements m ON m.testseries_id = t._id "
                      "WHERE t.dev_sn = '4711-0815' GROUP BY t._id ORDER BY t.testseries_id"),
                 series);
        QCOMPARE(rows(dm, "SELECT count(*) FROM testseries"),
                 (QList<QStringList>{{QString::number(series.size())}}));
    }

    void traceTextRoundTripsAndRefusesWhatIsNoTrace()
    {
        ScaleTrace trace;
        trace.comments << "two requests, a long answer, a hang-up";
        trace.add(Kind::Sent, QByteArray::fromHex("02025300"));
        trace.add(Kind::Sent, QByteArray::fromHex("51"));
        trace.add(Kind::Answered, QByteArray(70, '\x02'));
        trace.add(Kind::Sent, QByteArray::fromHex("0203"));
        trace.add(Kind::HungUp);
        QCOMPARE(trace.events.size(), 4);
        const QByteArray text = trace.toText();
        QCOMPARE(text.count("\n< "), 3); // 70 bytes over lines of 32
        const auto back = ScaleTrace::parse(text);
        QVERIFY(back);
        QCOMPARE(back->events, trace.events);
        QCOMPARE(back->comments, trace.comments);

        QString error;
        QVERIFY(!ScaleTrace::parse("> 02 03\n< 0g\n", &error));
        QCOMPARE(error, QString("line 2: \"0g\" is not a byte in hexadecimal"));
        QVERIFY(!ScaleTrace::parse("> 02\n? 03\n", &error));
        QCOMPARE(error, QString("line 2: starts with neither >, < nor x"));
        QVERIFY(!ScaleTrace::parse("> 123\n", &error));
    }
};

QTEST_GUILESS_MAIN(TestReplay)
#include "test_replay.moc"
