/*
 * Maps settings codes to Language::Index and back through one list, and runs the load and choose
 * sequences on the shared translator.
 */
#include "LanguageSelection.h"

#include "TProtokoll.h"
#include "TTranslator.h"

#include <QStringList>

namespace {
// In the order of Language::Index.
const QStringList codes{QStringLiteral("cn"), QStringLiteral("de"), QStringLiteral("en"),
                        QStringLiteral("ru"), QStringLiteral("es")};
} // namespace

int languageIndexOf(const QString& code)
{
    const qsizetype index = codes.indexOf(code);
    // An unknown code, such as "fr", falls back to index 0, Chinese.
    return index < 0 ? Language::Chinese : int(index);
}

QString languageCodeOf(int index)
{
    // An index outside the list, such as 7 or -1, is written as "en".
    return index >= 0 && index < codes.size() ? codes[index] : codes[Language::English];
}

bool isLanguageCode(const QString& code)
{
    return codes.contains(code);
}

LanguageSelection::LanguageSelection(TTranslator& translator, TProtokoll& log, Settings settings)
    : m_translator(translator), m_log(log), m_settings(std::move(settings))
{
}

int LanguageSelection::storedIndex(const QString& whenUnset) const
{
    return languageIndexOf(
        m_settings.file().readString(QStringLiteral("General"), QStringLiteral("lang"), whenUnset));
}

void LanguageSelection::load(int index)
{
    if (m_translator.languages().isEmpty())
        m_translator.SprachenLaden();
    m_translator.setSelectedIndex(index);
    m_translator.Laden();
}

void LanguageSelection::choose(int index)
{
    m_translator.setSelectedIndex(index);
    m_log.Schreiben(QStringLiteral("Sprache: %1").arg(index));
    m_translator.Laden();
    // The index is read back from the translator after loading. When Laden throws, this line is
    // never reached, so the stored code stays as it was.
    m_settings.setLanguage(languageCodeOf(m_translator.selectedIndex()));
}
