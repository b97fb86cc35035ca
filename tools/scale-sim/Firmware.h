#pragma once

#include "ScaleState.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace ScaleSim {

// The scale's side of the telegram protocol: turns one request payload into the answer payloads
// the scale sends back, reading and changing the scale's state. Unknown requests get no answer.
class Firmware
{
public:
    static constexpr int RecordsPerListTelegram = 15;

    explicit Firmware(ScaleState state = {}) : m_state(std::move(state)) {}

    ScaleState& state() { return m_state; }
    const ScaleState& state() const { return m_state; }

    QList<QByteArray> answer(const QByteArray& request);

    // The memory address of a page read request.
    static std::optional<quint32> pageRequest(const QByteArray& request);

private:
    QByteArray clockAnswer() const;
    QList<QByteArray> seriesList(qint64 from) const;
    QByteArray serialAnswer(const QByteArray& request);

    ScaleState m_state;
    char m_lastRequest = 0;
};

} // namespace ScaleSim
