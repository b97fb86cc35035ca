#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ScaleSim {

// A conversation with the scale as it went over the line, both directions, byte for byte: what the
// program sent, what the scale answered (noise and spoilt telegrams included), and whether the line
// hung up. Kept as text, one event a line, bytes in hexadecimal:
//
//   # a comment
//   > 02 02 53 00 51          the program sends (a long run continues on the next "> " line)
//   < 02 0a 53 00 ...         the scale answers
//   x                         the line hangs up
//
// The program's bytes before a request are counted to that request; an answer runs until the next
// request.
struct ScaleTrace
{
    struct Event
    {
        enum class Kind { Sent, Answered, HungUp };
        Kind kind;
        QByteArray bytes;
        bool operator==(const Event&) const = default;
    };

    QStringList comments;
    QList<Event> events;

    // Appends to the last event of the same kind, or starts a new one.
    void add(Event::Kind kind, const QByteArray& bytes = {});

    QByteArray toText() const;
    // The events of a trace's text; nothing with the line number of the first fault in `error`.
    static std::optional<ScaleTrace> parse(const QByteArray& text, QString* error = nullptr);
    static std::optional<ScaleTrace> load(const QString& path, QString* error = nullptr);
    bool save(const QString& path) const;
};

} // namespace ScaleSim
