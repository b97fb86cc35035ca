#pragma once

#include <QString>
#include <stdexcept>

// An error an operation does not handle itself: it travels up to the window action that started it,
// which shows its text in the application's error box, and the program goes on. Carries the text
// of the driver or the system that failed.
class KorvaError : public std::runtime_error
{
public:
    explicit KorvaError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
