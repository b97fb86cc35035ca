#pragma once

#include "core/Settings.h"

#include <QString>

class TTranslator;
class TProtokoll;

// The program's languages, by their index in the translator's language list and in the language
// menus. The language file's table names sort in this order.
namespace Language {
enum Index : int { Chinese = 0, German = 1, English = 2, Russian = 3, Spanish = 4 };
}

// Codes of settings.ini's `[General] lang` by index: an unknown code gives index 0, an index
// outside the table is written as "en".
int languageIndexOf(const QString& code);
QString languageCodeOf(int index);
// True for the five codes the program writes.
bool isLanguageCode(const QString& code);

// Switches the language the translator shows and remembers it: the one sequence every window and
// command uses, so the log line and the stored code read alike wherever the user chose.
class LanguageSelection
{
public:
    LanguageSelection(TTranslator& translator, TProtokoll& log, Settings settings);

    // The language settings.ini names; `whenUnset` when it names none.
    int storedIndex(const QString& whenUnset = QStringLiteral("en")) const;

    // Loads language `index` for showing texts, reading the language names first when the
    // translator knows none yet. Nothing is logged or stored. Throws KorvaError from the language
    // file; then the texts loaded before stay.
    void load(int index);

    // The user's choice: selects `index`, logs "Sprache: <index>", loads it and stores its code.
    // Throws KorvaError from the language file; then nothing is stored, so the next
    // start opens in the language that worked before.
    void choose(int index);

private:
    TTranslator& m_translator;
    TProtokoll& m_log;
    Settings m_settings;
};
