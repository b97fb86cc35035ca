/*
 * Records the conversation on the line as a list of events and turns it into text and back. add
 * merges consecutive bytes of one direction into a single event. toText writes each event as one
 * or more marked lines of hexadecimal. parse rebuilds the events, joining consecutive byte lines
 * of the same direction again, so a saved trace reads back as it was. load and save wrap parse and
 * toText with file access.
 */
#include "ScaleTrace.h"

#include <QFile>
#include <QSaveFile>

namespace ScaleSim {

namespace {

// An event longer than this is split over several lines with the same marker; a 70-byte answer
// gives lines of 32, 32 and 6 bytes.
constexpr qsizetype BytesPerLine = 32;

char marker(ScaleTrace::Event::Kind kind)
{
    switch (kind) {
    case ScaleTrace::Event::Kind::Sent:
        return '>';
    case ScaleTrace::Event::Kind::Answered:
        return '<';
    case ScaleTrace::Event::Kind::HungUp:
        break;
    }
    return 'x';
}

} // namespace

void ScaleTrace::add(Event::Kind kind, const QByteArray& bytes)
{
    // A hang-up always starts an event of its own, so two in a row stay two.
    if (kind != Event::Kind::HungUp && !events.isEmpty() && events.last().kind == kind)
        events.last().bytes.append(bytes);
    else
        events.append({kind, bytes});
}

QByteArray ScaleTrace::toText() const
{
    QByteArray text;
    for (const QString& comment : comments)
        text += "# " + comment.toUtf8() + '\n';
    for (const Event& event : events) {
        // An empty event is written as its marker alone, and parse reads such a line back as a
        // separate event.
        if (event.kind == Event::Kind::HungUp || event.bytes.isEmpty()) {
            text += marker(event.kind);
            text += '\n';
            continue;
        }
        for (qsizetype at = 0; at < event.bytes.size(); at += BytesPerLine)
            text +=
                marker(event.kind) + QByteArray(" ") + event.bytes.mid(at, BytesPerLine).toHex(' ') + '\n';
    }
    return text;
}

std::optional<ScaleTrace> ScaleTrace::parse(const QByteArray& text, QString* error)
{
    ScaleTrace trace;
    const QList<QByteArray> lines = text.split('\n');
    // Starting at HungUp makes the first byte line open a new event, because an x line carries no
    // bytes to merge with.
    Event::Kind previous = Event::Kind::HungUp;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith('#')) {
            trace.comments << QString::fromUtf8(line.mid(1).trimmed());
            continue;
        }
        // Line numbers in the message count from 1.
        const auto fault = [&](const QString& what) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(what);
            return std::nullopt;
        };
        Event::Kind kind;
        if (line[0] == '>')
            kind = Event::Kind::Sent;
        else if (line[0] == '<')
            kind = Event::Kind::Answered;
        else if (line == "x")
            kind = Event::Kind::HungUp;
        else
            return fault(QStringLiteral("starts with neither >, < nor x"));
        QByteArray bytes;
        for (const QByteArray& hex : line.mid(1).simplified().split(' ')) {
            if (hex.isEmpty())
                continue;
            bool ok = false;
            const uint value = hex.toUInt(&ok, 16);
            // Only exactly two hex digits are taken, so 0f passes while f or 00f are refused.
            if (!ok || hex.size() != 2 || value > 0xff)
                return fault(
                    QStringLiteral("\"%1\" is not a byte in hexadecimal").arg(QString::fromUtf8(hex)));
            bytes.append(char(value));
        }
        // A line without bytes stands for an event of its own (an answer that never came).
        if (bytes.isEmpty() || kind != previous)
            trace.events.append({kind, bytes});
        else
            trace.events.last().bytes.append(bytes);
        previous = kind;
    }
    return trace;
}

std::optional<ScaleTrace> ScaleTrace::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

bool ScaleTrace::save(const QString& path) const
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(toText()) >= 0 && file.commit();
}

} // namespace ScaleSim
