#pragma once

#include <QString>
#include <limits>

class Tdm;

// The questions of the test-data generators, each through the text input box with its caption.
// A number prompt answered with text that is no whole number in the allowed range is refused
// with a message, so the generator writes nothing.
class GeneratorPrompts
{
public:
    enum class Outcome { Answered, Cancelled, Refused };

    explicit GeneratorPrompts(Tdm& dm);

    Outcome askText(const QString& caption, const QString& prompt, QString& answer) const;
    Outcome askNumber(const QString& caption, const QString& prompt, qint64& number,
                      qint64 minimum = std::numeric_limits<int>::min(),
                      qint64 maximum = std::numeric_limits<int>::max()) const;

    // The whole number of `text` (blanks around it allowed) within the range, else false.
    static bool parseNumber(const QString& text, qint64 minimum, qint64 maximum, qint64& number);

private:
    Tdm& m_dm;
};
